#pragma once

#include <QPlainTextEdit>

namespace propgrid {

// The editor of a text of one entry per line: Enter starts a new line,
// Ctrl+Enter stores the text as Enter does in the other editors; Tab, Esc
// and leaving the editor work as in every editor of the grid.
class MultiLineEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEditor(QWidget *parent = nullptr);

    // The lines it shows at least, when the grid has the room.
    static constexpr int ShownLines = 6;

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace propgrid
