#pragma once

// A light stand-in for the main window's hosted controls, for tests of the
// model that need sheets but not the window: four bare sheet controls and a
// zip control. Installed for the life of the object, then the previous
// implementation is back.
#include "core/HostedControls.h"

#include "automation/Ref.h"
#include "sheet/F1Book.h"
#include "zip/ZipControl.h"

#include <QWidget>

namespace velmotest {

class TestHostedControls : public HostedControls {
public:
    TestHostedControls() : m_previous(Installed<HostedControls>::installed())
    {
        current() = this;
        Installed<HostedControls>::install([]() -> HostedControls & { return *current(); });
    }
    ~TestHostedControls() override
    {
        current() = nullptr;
        Installed<HostedControls>::install(m_previous);
    }
    TestHostedControls(const TestHostedControls &) = delete;
    TestHostedControls &operator=(const TestHostedControls &) = delete;

    sheet::F1Book &profileSheet() override { return m_profile; }
    sheet::F1Book &designSheet() override { return m_design; }
    sheet::F1Book &runSheet() override { return m_run; }
    sheet::F1Book &popupSheet() override { return m_popup; }
    archive::ZipControl &zipControl() override { return *m_zip; }
    QWidget *widgetOf(const sheet::F1Book *) const override { return nullptr; }

private:
    static TestHostedControls *&current()
    {
        static TestHostedControls *controls = nullptr;
        return controls;
    }

    Installed<HostedControls>::Provider m_previous;
    sheet::F1Book m_profile, m_design, m_run, m_popup;
    automation::Ref<archive::ZipControl> m_zip = automation::makeRef<archive::ZipControl>();
};

} // namespace velmotest
