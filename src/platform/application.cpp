#include "platform/application.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/current_backend.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/title.h"

namespace {

TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;

void ExitOutOfMemory() {
    static constexpr char kLine[] = "quorvel: недостаточно памяти, программа завершена.\n";
    [[maybe_unused]] const ssize_t written = ::write(2, kLine, sizeof kLine - 1);
    ::_exit(1);
}

TApplication::TApplication() = default;
TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(const char* programName) {
    // An error box needs memory too: where there is none left the program says so and ends,
    // rather than fail again inside the box or leave a half-done handler behind.
    std::set_new_handler(ExitOutOfMemory);
    if (!backend::Exists())
        backend::Install(backend::CreateBackend(programName));
}

const String& TApplication::Title() const {
    return ApplicationTitle();
}

void TApplication::SetTitle(const String& title) {
    SetApplicationTitle(title);
    if (backend::Exists())
        backend::Current().SetTitle(title);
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
    if (active_ == form)
        active_ = nullptr;
    for (TForm* f : forms_)
        if (f->shownBy_ == form)
            f->shownBy_ = nullptr;
}

void TApplication::Activate(TForm* form) {
    active_ = form;
    if (!form || !form->Realized())
        return;
    form->TakeFirstFocus();
    form->window_->Activate(form->ShownFocus());
}

void TApplication::FormShown(TForm* form) {
    if (active_ != form)
        form->shownBy_ = active_;
    Activate(form);
}

void TApplication::ActivatedByUser(TForm* form) {
    if (!form->Visible())
        return;
    active_ = form;
    form->TakeFirstFocus();
}

void TApplication::FormHidden(TForm* form) {
    if (active_ != form)
        return;
    // The window that showed it becomes active again, else the main window, else any shown.
    TForm* next = form->shownBy_;
    if (!next || !next->Visible())
        next = mainForm_ && mainForm_->Visible() ? mainForm_ : nullptr;
    for (auto it = forms_.rbegin(); !next && it != forms_.rend(); ++it)
        if ((*it)->Visible())
            next = *it;
    active_ = nullptr;
    if (next)
        Activate(next);
}

void TApplication::Reactivate() {
    if (active_ && active_->Visible())
        Activate(active_);
}

void TApplication::CloseMenus() {
    for (TForm* f : forms_)
        if (f->Realized())
            f->window_->CloseMenus();
}

void TApplication::DestroyForms() {
    std::vector<TForm*> forms = forms_;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
    forms_.clear();
    mainForm_ = nullptr;
    active_ = nullptr;
    terminated_ = false;
}

int TApplication::Run() {
    if (!mainForm_)
        return 0;
    mainForm_->SetVisible(true);
    ProcessPaint();
    if (!terminated_) {
        running_ = true;
        backend::Current().RunLoop();
        running_ = false;
    }
    // The program ends with every window destroyed.
    DestroyForms();
    return 0;
}

void TApplication::Terminate() {
    terminated_ = true;
    // Ends every event loop, the nested ones of open boxes included. Outside Run (tests) there
    // is no loop to end, and ending one would make every later nested loop return at once.
    if (running_)
        backend::Current().QuitLoop();
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
    if (handler) {
        try {
            handler(sender);
        } catch (const std::bad_alloc&) {
            ExitOutOfMemory();  // Qt's containers throw it without asking the new handler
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
    // The layer's own errors carry their message whole, NULs included.
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        ShowErrorBox(own->Message());
    else
        ShowErrorBox(e.what());
}

void TApplication::ProcessPaint() {
    for (TForm* f : forms_)
        f->Flush();
}

void TApplication::ProcessMessages() {
    if (backend::Exists())
        backend::Current().ProcessEvents();
    ProcessPaint();
}
