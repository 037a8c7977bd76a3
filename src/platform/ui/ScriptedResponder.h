#pragma once

#include "Prompt.h"

#include <QList>
#include <functional>

namespace ui {

// A responder for tests: answers prompts from a queue the test sets up,
// records every prompt it was asked, and reports through the failure handler
// any prompt that was not expected (or of another kind than expected) and,
// when asked at the end of a test, any expected prompt that never came.
class ScriptedResponder : public PromptResponder {
public:
    using Handler = std::function<PromptAnswer(const Prompt &)>;
    using FailureHandler = std::function<void(const QString &)>;

    // Message box answered with a VB code (vbYes, vbOK …). When textContains is
    // given, the prompt's text must contain it.
    void expectMsgBox(int vbAnswer, const QString &textContains = QString());
    void expectInput(const QString &answer, const QString &textContains = QString());
    void expectInputCancel(const QString &textContains = QString());
    // Open, save or folder dialog answered with a path.
    void expectFile(Prompt::Kind kind, const QString &path);
    void expectFiles(const QStringList &paths);
    void expectCancel(Prompt::Kind kind);
    void expectColor(const QColor &color);
    void expectFont(const QFont &font);
    // A modal dialog: the handler may fill its fields and returns its result.
    void expectDialog(std::function<int(QDialog *)> handler, const QString &objectName = QString());
    void expect(Prompt::Kind kind, Handler handler, const QString &textContains = QString());

    PromptAnswer answer(const Prompt &prompt) override;

    const QList<Prompt> &prompts() const { return m_prompts; }
    int pendingCount() const { return m_queue.size(); }
    void clear();
    // Reports each expectation still queued as a failure naming what was
    // expected, then empties the queue: a prompt the behaviour must show
    // and did not is as wrong as one it showed unasked.
    void reportUnconsumed();
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

private:
    struct Expectation {
        Prompt::Kind kind;
        QString textContains;
        Handler handler;
    };
    void fail(const QString &message);
    static PromptAnswer refusal(const Prompt &prompt);

    QList<Expectation> m_queue;
    QList<Prompt> m_prompts;
    FailureHandler m_onFailure;
};

} // namespace ui
