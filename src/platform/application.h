// The application object: start-up, the forms, the event loop, dispatch and the error box.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "controls.h"
#include "forms.h"

// Ends the program at once with one line on standard error saying that the memory ran out, and
// status 1; it allocates nothing. Start-up makes it what a failed `new` calls.
[[noreturn]] void ExitOutOfMemory();

class TApplication {
  public:
    TApplication();
    ~TApplication();

    // Starts the window system's side from the program name alone: nothing of the command line
    // or the environment is the program's own.
    void Initialize(const char* programName = "quorvel");

    const String& Title() const;
    void SetTitle(const String& title);

    // Creates a form; the first one created becomes the main form.
    template <class F>
    void CreateForm(F*& ref) {
        ref = new F();
        AddForm(ref);
    }
    TForm* MainForm() const { return mainForm_; }
    const std::vector<TForm*>& Forms() const { return forms_; }

    // Shows the main form, then dispatches events until it closes. Returns the exit code.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs a click handler as the event loop does: a handler's exception goes to the error box,
    // and the surfaces' invalid regions are repainted once it has returned.
    void Dispatch(const TNotifyEvent& handler, TObject* sender);
    // The default error box: stop icon, OK, the title as caption, the message with its full stop.
    void ShowException(const std::exception& e);
    // Repaints every form's invalid regions now (what the loop does after each handler).
    void ProcessPaint();
    // Handles pending window-system events, then repaints.
    void ProcessMessages();

    // The window that takes the keyboard: the last one shown or activated that is still shown.
    TForm* ActiveForm() const { return active_; }
    // Makes `form` the active window, with its focus, and tells its window so.
    void Activate(TForm* form);
    // A form was shown (it becomes active) or hidden (if it was active, the window that showed
    // it takes over).
    void FormShown(TForm* form);
    // The window system made `form` active (the user's click): only recorded.
    void ActivatedByUser(TForm* form);
    void FormHidden(TForm* form);
    // The active window again with its focus, after a box or the help viewer had the keyboard.
    void Reactivate();
    // Every window's open drop-downs, before a box or the help viewer opens.
    void CloseMenus();

    // Destroys every form (tests build a fresh set).
    void DestroyForms();
    void RemoveForm(TForm* form);

  private:
    void AddForm(TForm* form);
    TForm* mainForm_ = nullptr;
    TForm* active_ = nullptr;
    std::vector<TForm*> forms_;
    bool terminated_ = false;
    bool running_ = false;
};

extern TApplication* Application;
