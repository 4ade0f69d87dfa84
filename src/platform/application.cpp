#include "platform/application.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/title.h"

namespace {

TApplication theApplication;

// The backend lives as long as the program: windows of every form and box depend on it, and
// some are destroyed only when the program ends.
backend::Backend* theBackend = nullptr;

}  // namespace

TApplication* Application = &theApplication;

namespace backend {
Backend& Current() {
    if (!theBackend)
        throw std::logic_error("Application->Initialize must come first");
    return *theBackend;
}
bool Exists() {
    return theBackend != nullptr;
}
}  // namespace backend

TApplication::TApplication() = default;
TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(const char* programName) {
    if (theBackend)
        return;
    theBackend = backend::CreateBackend(programName).release();
}

bool TApplication::Initialized() const {
    return theBackend != nullptr;
}

const String& TApplication::Title() const {
    return ApplicationTitle();
}

void TApplication::SetTitle(const String& title) {
    SetApplicationTitle(title);
    if (theBackend)
        theBackend->SetTitle(title);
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
    if (theBackend)
        theBackend->ProcessEvents();
    ProcessPaint();
}
