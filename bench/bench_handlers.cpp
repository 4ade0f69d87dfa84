// Every click handler of the three windows, run through the control's Click() as a user's click
// is, so that the surface repaint after the handler is part of the time. Each case starts from a
// fresh set of forms brought into the state a user would have it in; whatever a case must undo
// between clicks is undone outside the timed region.
//
// The time column is Click() alone. The counter qt_paint_us is the event round that follows it
// (Qt painting the changed widgets and the surface into the window's backing store), also per
// click, measured outside the timed region. Cases that open a message box include the box: it is
// built, shown, painted once, and then answered at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"

namespace {

using Clock = std::chrono::steady_clock;

void Settle() {
    QApplication::processEvents();
    Application->ProcessPaint();
}

// Presses a button of the next modal box as soon as the box has been painted. Unlike the tests'
// answerer, which polls every 10 ms, this answers in the same event round, so the box's own cost
// is measured and no waiting.
class BoxPresser : public QObject {
  public:
    BoxPresser() {
        qApp->installEventFilter(this);
        fallback_.setSingleShot(true);
        fallback_.setInterval(2000);
        connect(&fallback_, &QTimer::timeout, this, [this] {
            failed_ = true;
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
    }

    void Arm(const QString& caption) {
        caption_ = caption;
        armed_ = true;
        fallback_.start();
    }
    // True when a box was expected and none was answered in time, or the button was missing.
    bool Failed() const { return failed_ || armed_; }
    void Disarm() {
        armed_ = false;
        fallback_.stop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!armed_ || e->type() != QEvent::Paint)
            return false;
        QWidget* box = QApplication::activeModalWidget();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!box || !widget || widget->window() != box)
            return false;
        armed_ = false;
        QPointer<QWidget> target = box;
        // Queued, so the paint in progress finishes first.
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                fallback_.stop();
                if (!target)
                    return;
                for (QPushButton* b : target->findChildren<QPushButton*>()) {
                    if (QString(b->text()).remove(u'&') == caption_) {
                        b->click();
                        return;
                    }
                }
                failed_ = true;
                if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                    dialog->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    QString caption_;
    bool armed_ = false;
    bool failed_ = false;
    QTimer fallback_;
};

BoxPresser* presser = nullptr;

struct Case {
    std::string name;
    std::function<void()> setup;  // once, before the first click
    std::function<void()> click;
    std::function<void()> reset = {};  // after each click, outside the timed region; may be empty
    const char* press = nullptr;       // the button that answers the box the click opens
};

void Fresh() {
    Application->DestroyForms();
    CreateQuorvelForms();
    Form1->SetVisible(true);
    Settle();
}

void RunCase(benchmark::State& state, const Case& c) {
    Fresh();
    if (c.setup)
        c.setup();
    Settle();
    double paintSeconds = 0;
    for (auto _ : state) {
        if (c.press)
            presser->Arm(QString::fromLatin1(c.press));
        c.click();
        state.PauseTiming();
        if (c.press) {
            const bool failed = presser->Failed();
            presser->Disarm();
            if (failed) {
                state.SkipWithError("the expected message box was not answered");
                state.ResumeTiming();
                break;
            }
        }
        const auto start = Clock::now();
        QApplication::processEvents();
        paintSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (c.reset) {
            c.reset();
            Settle();
        }
        state.ResumeTiming();
    }
    state.counters["qt_paint_us"] =
        benchmark::Counter(paintSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

// ---- States of the models window, each reached by the user's own clicks.

void Models() {
    Form2->SetVisible(true);
}
void DemandLesson() {
    Models();
    Form2->I1->Click();
}
void DemandGrid() {
    DemandLesson();
    Form2->Button11->Click();
}
void DemandLine() {
    DemandGrid();
    Form2->Button4->Click();
}
void SupplyLesson() {
    Models();
    Form2->N21->Click();
}
void SupplyGrid() {
    SupplyLesson();
    Form2->Button22->Click();
}
void SupplyLine() {
    SupplyGrid();
    Form2->Button13->Click();
}
void EquilibriumGrid() {
    Models();
    Form2->N31->Click();
    Form2->Button23->Click();
}
void EquilibriumBothLines() {
    EquilibriumGrid();
    Form2->Button24->Click();
    Form2->Button25->Click();
}

// A calculator with a number typed. Each click gets a new number, as from a user typing one: the
// same text twice would leave the result panel's caption unchanged and skip its repaint.
Case Calculator(std::string name, void (*lesson)(), TButton* TForm2::*button, TEdit* TForm2::*field,
                const char* a, const char* b) {
    const auto type = [field, a, b] {
        TEdit* edit = Form2->*field;
        edit->SetText(edit->Text() == a ? b : a);
    };
    return {std::move(name),
            [lesson, type] {
                lesson();
                type();
            },
            [button] { (Form2->*button)->Click(); }, type};
}

void ReopenTasks() {
    Form3->Button1->Click();
    Form3->SetVisible(true);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto add = [&cases](Case c) { cases.push_back(std::move(c)); };

    // ---- Main window
    const auto models = [] { Form1->Button2->Click(); };
    const auto modelsMenu = [] { Form1->N1->Click(); };
    const auto tasks = [] { Form1->Button3->Click(); };
    const auto tasksMenu = [] { Form1->N2->Click(); };
    const auto fromTasks = [] {
        Form2->SetVisible(false);
        Form3->SetVisible(true);
    };
    const auto fromModels = [] {
        Form3->SetVisible(false);
        Form2->SetVisible(true);
    };
    add({"Form1.Button2Click/models_replace_tasks", fromTasks, models, fromTasks});
    add({"Form1.N1Click/models_replace_tasks", fromTasks, modelsMenu, fromTasks});
    add({"Form1.Button3Click/tasks_replace_models", fromModels, tasks, fromModels});
    add({"Form1.N2Click/tasks_replace_models", fromModels, tasksMenu, fromModels});
    add({"Form1.Button4Click/help_hint_box", nullptr, [] { Form1->Button4->Click(); }, nullptr,
         "OK"});
    add({"Form1.N3Click/help_hint_box", nullptr, [] { Form1->N3->Click(); }, nullptr, "OK"});
    add({"Form1.Button1Click/exit_box_answered_no", nullptr, [] { Form1->Button1->Click(); },
         nullptr, "No"});
    add({"Form1.N4Click/exit_box_answered_no", nullptr, [] { Form1->N4->Click(); }, nullptr, "No"});
    // Outside the event loop the main form's Close only marks the application as ending.
    add({"Form1.Button1Click/exit_box_answered_yes", nullptr, [] { Form1->Button1->Click(); },
         nullptr, "Yes"});

    // ---- Models window: lesson choice (the clearing fill), reset, leaving
    const auto startScreen = [] {
        Form2->Button1->Click();
        Form2->SetVisible(true);
    };
    add({"Form2.I1Click/from_start_screen", Models, [] { Form2->I1->Click(); }, startScreen});
    add({"Form2.N21Click/from_start_screen", Models, [] { Form2->N21->Click(); }, startScreen});
    add({"Form2.N31Click/from_start_screen", Models, [] { Form2->N31->Click(); }, startScreen});
    add({"Form2.I1Click/from_supply_grid", SupplyGrid, [] { Form2->I1->Click(); },
         [] {
             Form2->N21->Click();
             Form2->Button22->Click();
         }});
    add({"Form2.N21Click/from_demand_grid", DemandGrid, [] { Form2->N21->Click(); },
         [] {
             Form2->I1->Click();
             Form2->Button11->Click();
         }});
    add({"Form2.N31Click/from_demand_grid", DemandGrid, [] { Form2->N31->Click(); },
         [] {
             Form2->I1->Click();
             Form2->Button11->Click();
         }});
    add({"Form2.I1Click/same_lesson_again", DemandLine, [] { Form2->I1->Click(); }, nullptr});
    const auto demandWorked = [] {
        Form2->Button11->Click();
        Form2->Button4->Click();
        Form2->Edit1->SetText("12");
        Form2->Button3->Click();
        Form2->Button7->Click();
    };
    add({"Form2.Button2Click/reset_worked_demand_lesson", DemandLesson,
         [] { Form2->Button2->Click(); }, demandWorked});
    const auto equilibriumWorked = [] {
        Form2->Button23->Click();
        Form2->Button24->Click();
        Form2->Button25->Click();
        Form2->Button7->Click();
    };
    add({"Form2.Button2Click/reset_worked_equilibrium_lesson",
         [] {
             Models();
             Form2->N31->Click();
         },
         [] { Form2->Button2->Click(); }, equilibriumWorked});
    const auto backToDemand = [] {
        Form2->SetVisible(true);
        Form2->I1->Click();
        Form2->Button11->Click();
    };
    add({"Form2.Button1Click/leave_demand_lesson", DemandGrid, [] { Form2->Button1->Click(); },
         backToDemand});
    add({"Form2.N5Click/leave_demand_lesson", DemandGrid, [] { Form2->N5->Click(); },
         backToDemand});

    // ---- The grid: drawn over itself when pressed again
    add({"Form2.Button11Click/demand_grid", DemandLesson, [] { Form2->Button11->Click(); }});
    add({"Form2.Button22Click/supply_grid", SupplyLesson, [] { Form2->Button22->Click(); }});
    add({"Form2.Button23Click/equilibrium_grid",
         [] {
             Models();
             Form2->N31->Click();
         },
         [] { Form2->Button23->Click(); }});

    // ---- Demand lesson
    add({"Form2.Button4Click/demand_line", DemandGrid, [] { Form2->Button4->Click(); }});
    add({"Form2.Button9Click/elastic_demand", DemandGrid, [] { Form2->Button9->Click(); }});
    add({"Form2.Button10Click/inelastic_demand", DemandGrid, [] { Form2->Button10->Click(); }});
    add({"Form2.Button5Click/dots_price_falls", DemandLine, [] { Form2->Button5->Click(); }});
    add({"Form2.Button6Click/dots_price_rises", DemandLine, [] { Form2->Button6->Click(); }});
    add(Calculator("Form2.Button3Click/quantity_for_typed_price", DemandLine, &TForm2::Button3,
                   &TForm2::Edit1, "12", "13"));
    add(Calculator("Form2.Button12Click/price_for_typed_quantity", DemandLine, &TForm2::Button12,
                   &TForm2::Edit2, "40", "41"));
    add({"Form2.Button3Click/empty_price_box", DemandLine, [] { Form2->Button3->Click(); }, nullptr,
         "OK"});
    add({"Form2.Button12Click/empty_quantity_box", DemandLine, [] { Form2->Button12->Click(); },
         nullptr, "OK"});
    add({"Form2.Button3Click/unreadable_price_error_box",
         [] {
             DemandLine();
             Form2->Edit1->SetText("12 руб.");
         },
         [] { Form2->Button3->Click(); }, nullptr, "OK"});

    // ---- Supply lesson; the elasticity buttons disable themselves, so they are enabled again
    add({"Form2.Button13Click/supply_line", SupplyGrid, [] { Form2->Button13->Click(); }});
    add({"Form2.Button16Click/elastic_supply", SupplyGrid, [] { Form2->Button16->Click(); },
         [] { Form2->Button16->SetEnabled(true); }});
    add({"Form2.Button17Click/inelastic_supply", SupplyGrid, [] { Form2->Button17->Click(); },
         [] { Form2->Button17->SetEnabled(true); }});
    add({"Form2.Button18Click/dots_price_rises", SupplyLine, [] { Form2->Button18->Click(); }});
    add({"Form2.Button19Click/dots_price_falls", SupplyLine, [] { Form2->Button19->Click(); }});
    add(Calculator("Form2.Button20Click/quantity_for_typed_price", SupplyLine, &TForm2::Button20,
                   &TForm2::Edit1, "30", "31"));
    add(Calculator("Form2.Button21Click/price_for_typed_quantity", SupplyLine, &TForm2::Button21,
                   &TForm2::Edit2, "50", "51"));
    add({"Form2.Button20Click/empty_price_box", SupplyLine, [] { Form2->Button20->Click(); },
         nullptr, "OK"});
    add({"Form2.Button21Click/empty_quantity_box", SupplyLine, [] { Form2->Button21->Click(); },
         nullptr, "OK"});

    // ---- Curve shifts: each disables itself, so it is enabled again between clicks
    struct Shift {
        const char* name;
        TButton* TForm2::*button;
        TButton* TForm2::*twin;
        void (*lesson)();
    };
    const Shift shifts[] = {{"Button7Click", &TForm2::Button7, &TForm2::Button8, DemandLine},
                            {"Button8Click", &TForm2::Button8, &TForm2::Button7, DemandLine},
                            {"Button14Click", &TForm2::Button14, &TForm2::Button15, SupplyLine},
                            {"Button15Click", &TForm2::Button15, &TForm2::Button14, SupplyLine}};
    for (const Shift& s : shifts) {
        const auto click = [b = s.button] { (Form2->*b)->Click(); };
        const auto enable = [b = s.button] { (Form2->*b)->SetEnabled(true); };
        add({std::string("Form2.") + s.name + "/own_lesson", s.lesson, click, enable});
        // The outcome text is set anew each time.
        add({std::string("Form2.") + s.name + "/equilibrium_outcome", EquilibriumBothLines, click,
             [enable] {
                 enable();
                 Form2->Panel10->SetCaption("");
             }});
        add({std::string("Form2.") + s.name + "/equilibrium_refusal_box",
             [twin = s.twin] {
                 EquilibriumBothLines();
                 (Form2->*twin)->Click();
             },
             click, nullptr, "OK"});
    }

    // ---- Equilibrium lesson; the equilibrium text is set anew each time
    add({"Form2.Button24Click/demand_line_and_text", EquilibriumGrid,
         [] { Form2->Button24->Click(); }, [] { Form2->Panel9->SetCaption(""); }});
    add({"Form2.Button25Click/supply_line_and_text",
         [] {
             EquilibriumGrid();
             Form2->Button24->Click();
         },
         [] { Form2->Button25->Click(); }, [] { Form2->Panel9->SetCaption(""); }});

    // ---- Tasks window. A sheet is built only while its label still reads its title, so the
    // "first" cases put the title back between clicks.
    struct Section {
        const char* name;
        std::function<void()> click;
        TLabel* TForm3::*label;
    };
    const Section sections[] = {
        {"Button2Click", [] { Form3->Button2->Click(); }, &TForm3::Label1},
        {"I1Click", [] { Form3->I1->Click(); }, &TForm3::Label1},
        {"Button3Click", [] { Form3->Button3->Click(); }, &TForm3::Label2},
        {"II1Click", [] { Form3->II1->Click(); }, &TForm3::Label2},
        {"Button4Click", [] { Form3->Button4->Click(); }, &TForm3::Label3},
        {"III1Click", [] { Form3->III1->Click(); }, &TForm3::Label3},
    };
    const auto tasksOpen = [] { Form3->SetVisible(true); };
    for (const Section& s : sections) {
        auto title = std::make_shared<String>();
        add({std::string("Form3.") + s.name + "/first_time_builds_sheet",
             [tasksOpen, title, label = s.label] {
                 tasksOpen();
                 *title = (Form3->*label)->Caption();
             },
             s.click,
             [title, label = s.label] {
                 ReopenTasks();
                 (Form3->*label)->SetCaption(*title);
             }});
        add({std::string("Form3.") + s.name + "/sheet_already_built",
             [tasksOpen, click = s.click] {
                 tasksOpen();
                 click();
                 ReopenTasks();
             },
             s.click, ReopenTasks});
    }
    add({"Form3.N1Click/sections_dropdown_opens", tasksOpen, [] { Form3->N1->Click(); },
         ReopenTasks});
    add({"Form3.Button1Click/leave", tasksOpen, [] { Form3->Button1->Click(); }, tasksOpen});
    add({"Form3.N4Click/leave", tasksOpen, [] { Form3->N4->Click(); }, tasksOpen});
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize("bench_handlers");
    Application->SetTitle("Quorvel");
    presser = new BoxPresser;

    static const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        auto* b = benchmark::RegisterBenchmark(c.name.c_str(), RunCase, c);
        b->Unit(benchmark::kMicrosecond);
        // A fixed count: Qt's painting after each click, outside the timed region, can cost a
        // hundred times the click itself, and an adaptive count would run such cases for minutes.
        b->Iterations(300);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyForms();
    delete presser;
    return 0;
}
