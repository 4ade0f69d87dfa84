// The Qt backend: the application object, its style and icon, and the event loop.
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "platform/forms.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"
#include "platform/resources.h"

namespace qtbackend {

namespace {

// Fusion's look, with the classic desktop's keyboard way into the menu bar: Alt selects it.
class ClassicStyle : public QProxyStyle {
  public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QIcon ApplicationIcon() {
    const auto bytes = Resource(":/resources/quorvel.ico");
    QPixmap icon;
    icon.loadFromData(bytes.data(), uint(bytes.size()), "ICO");
    return QIcon(icon);
}

class QtBackend : public backend::Backend {
  public:
    explicit QtBackend(const char* programName) {
        // Only the program's name reaches Qt: no option of the command line is read.
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        static int argc = 1;
        auto* app = new QApplication(argc, argv);
        app->setQuitOnLastWindowClosed(false);
        QApplication::setStyle(new ClassicStyle());
        app->setWindowIcon(ApplicationIcon());
        InstallHelpKey();
        InstallAccessibility();
        WatchUserLocale();
    }

    void SetTitle(const String& title) override {
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(ToQString(title));
    }
    std::unique_ptr<backend::Window> CreateWindow(TForm& form) override {
        return std::make_unique<QtWindow>(form);
    }
    std::unique_ptr<backend::ControlView> CreateControl(TControl& control) override {
        return CreateControlView(control);
    }
    int RunBox(const backend::BoxSpec& box) override { return RunMessageBox(box); }
    void ShowHelp(TForm* owner, const HelpTopic& topic) override { ShowHelpViewer(owner, topic); }
    void RunLoop() override { QApplication::exec(); }
    void QuitLoop() override { QCoreApplication::exit(0); }
    void ProcessEvents() override { QApplication::processEvents(); }
};

}  // namespace

}  // namespace qtbackend

std::unique_ptr<backend::Backend> backend::CreateBackend(const char* programName) {
    return std::make_unique<qtbackend::QtBackend>(programName);
}
