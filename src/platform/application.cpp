#include "platform/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>
#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/localewatch.h"
#include "platform/peers.h"

namespace {

TApplication theApplication;

// F1 goes to the form of the active window: from its menu when the menu holds the keyboard (the
// bar selected from the keyboard, or a drop-down open), else from the focused control.
class HelpKeyFilter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_F1 || key->isAutoRepeat())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            // A drop-down is a window of its own; find the bar it belongs to.
            QWidget* owner = menu;
            while (auto* m = qobject_cast<QMenu*>(owner)) {
                QWidget* up =
                    m->menuAction() && !m->menuAction()->associatedObjects().isEmpty()
                        ? qobject_cast<QWidget*>(m->menuAction()->associatedObjects().first())
                        : nullptr;
                if (!up)
                    break;
                owner = up;
            }
            if (TForm* form = detail::FormOf(owner)) {
                form->Peer().HelpRequest(true);
                return true;
            }
            return false;
        }
        TForm* form = detail::FormOf(widget);
        if (!form || QApplication::activeModalWidget())
            return false;
        // A key travels from the focused widget up through its parents: answer it where it
        // arrives first, or at the window or menu bar when nothing has the focus.
        if (widget != QApplication::focusWidget() && widget != widget->window() &&
            !qobject_cast<QMenuBar*>(widget))
            return false;
        form->Peer().HelpRequest(qobject_cast<QMenuBar*>(widget) != nullptr);
        return true;
    }
};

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

}  // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(const char* programName) {
    if (QApplication::instance())
        return;
    // Only the program's name reaches Qt: no option of the command line is read.
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    static int argc = 1;
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ClassicStyle());
    app->setWindowIcon(QIcon(":/resources/quorvel.ico"));
    app->installEventFilter(new HelpKeyFilter());
    detail::InstallAccessibility();
    WatchUserLocale();
}

bool TApplication::Initialized() const {
    return QApplication::instance() != nullptr;
}

void TApplication::SetTitle(const String& title) {
    title_ = title;
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromStdString(title));
}

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::RemoveForm(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::DestroyForms() {
    std::vector<TForm*> forms = forms_;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
    forms_.clear();
    mainForm_ = nullptr;
    terminated_ = false;
}

int TApplication::Run() {
    if (!mainForm_)
        return 0;
    mainForm_->SetVisible(true);
    ProcessPaint();
    if (!terminated_) {
        running_ = true;
        QApplication::exec();
        running_ = false;
    }
    // The program ends with every window destroyed.
    DestroyForms();
    return 0;
}

void TApplication::Terminate() {
    terminated_ = true;
    // Ends every event loop, the nested ones of open boxes included. Outside Run (tests) there
    // is no loop to end, and Qt would make every later nested loop return at once.
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
    if (handler) {
        try {
            handler(sender);
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            ShowException(std::runtime_error("Unknown error"));
        }
    }
    ProcessPaint();
}

void TApplication::ShowException(const std::exception& e) {
    ProcessPaint();
    ShowErrorBox(e.what());
}

void TApplication::ProcessPaint() {
    for (TForm* f : forms_)
        f->Peer().Flush();
}

void TApplication::ProcessMessages() {
    QApplication::processEvents();
    ProcessPaint();
}
