// The help call and our own small viewer.
//
// Help file format: plain UTF-8 text (CR LF line ends and a leading byte-order mark are accepted).
// A line "@topic N Title" starts the section of context number N (decimal; the title may be left
// out); the lines after it, up to the next such line, are the section's text, an empty line
// between paragraphs. Lines before the first section are notes for the file's authors. If a number
// has two sections, the first one counts.
#include "platform/help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <charconv>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/peers.h"
#include "platform/qtbridge.h"

namespace {

const char* const kViewerCaption = "Справка";

class HelpViewer : public QWidget {
  public:
    HelpViewer() : QWidget(nullptr, Qt::Window) {
        setObjectName("HelpViewer");
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        title_ = new QLabel(this);
        title_->setObjectName("HelpTitle");
        title_->setTextFormat(Qt::PlainText);
        QFont bold = title_->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
        title_->setFont(bold);
        layout->addWidget(title_);
        text_ = new QPlainTextEdit(this);
        text_->setObjectName("HelpText");
        text_->setReadOnly(true);
        text_->setAccessibleName(QString::fromUtf8(kViewerCaption));
        layout->addWidget(text_, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* close = new QPushButton(QString::fromUtf8("Закрыть"), this);
        close->setObjectName("HelpClose");
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        row->addWidget(close);
        layout->addLayout(row);
        resize(520, 400);
    }

    void ShowTopic(const HelpTopic& topic) {
        const QString title = ToQString(topic.title);
        setWindowTitle(title.isEmpty() ? QString::fromUtf8(kViewerCaption) : title);
        setAccessibleName(windowTitle());
        title_->setText(title);
        title_->setVisible(!title.isEmpty());
        text_->setPlainText(ToQString(topic.text));
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

  private:
    QLabel* title_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

QPointer<HelpViewer> viewer;

// The viewer has no parent widget, so nothing else would delete it before the application goes.
void DeleteViewer() {
    delete viewer.data();
}

HelpViewer& Viewer() {
    if (!viewer) {
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            qAddPostRoutine(DeleteViewer);
            cleanupAdded = true;
        }
        viewer = new HelpViewer;
    }
    return *viewer;
}

QWindow* WindowOf(TForm* form) {
    if (!form)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (detail::FormOf(w) == form)
            return w->windowHandle();
    return nullptr;
}

void Report(const String& text) {
    ShowBox(kViewerCaption, text, mtWarning, mbOK);
}

// "@topic N Title": the number and the title, or false for any other line.
bool ParseTopicLine(std::string_view line, unsigned long& number, std::string_view& title) {
    constexpr std::string_view tag = "@topic ";
    if (line.substr(0, tag.size()) != tag)
        return false;
    line.remove_prefix(tag.size());
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec != std::errc() || end == line.data())
        return false;
    line.remove_prefix(size_t(end - line.data()));
    if (!line.empty() && line.front() != ' ')
        return false;
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    title = line;
    return true;
}

}  // namespace

bool IsBareFileName(const String& file) {
    return !file.empty() && file.find_first_of(std::string_view("/\\:\0", 4)) == String::npos &&
           file.find("..") == String::npos && file != ".";
}

std::vector<String> HelpSearchDirs() {
    std::vector<String> dirs;
    if (QCoreApplication::instance())
        dirs.push_back(FromQString(QCoreApplication::applicationDirPath()));
#ifdef QUORVEL_DATADIR
    dirs.push_back(QUORVEL_DATADIR);
#endif
    return dirs;
}

String LocateHelpFile(const String& file) {
    if (!IsBareFileName(file))
        return {};
    for (const String& dir : HelpSearchDirs()) {
        const QFileInfo info(QDir(ToQString(dir)), ToQString(file));
        if (info.isAbsolute() && info.isFile())
            return FromQString(info.absoluteFilePath());
    }
    return {};
}

std::optional<HelpTopic> FindHelpTopic(const String& contents, unsigned long context) {
    std::string_view rest = contents;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    std::optional<HelpTopic> topic;
    std::vector<std::string_view> lines;
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        unsigned long number = 0;
        std::string_view title;
        if (ParseTopicLine(line, number, title)) {
            if (topic)
                break;
            if (number == context)
                topic = HelpTopic{String(title), {}};
            continue;
        }
        if (topic)
            lines.push_back(line);
    }
    if (!topic)
        return topic;
    while (!lines.empty() && lines.front().empty())
        lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            topic->text += '\n';
        topic->text += lines[i];
    }
    return topic;
}

void HelpCall(TForm* owner, const String& file, unsigned command, unsigned long context) {
    if (command != HELP_CONTEXT)
        return;
    if (!IsBareFileName(file)) {
        Report("Недопустимое имя файла справки " + file + ".");
        return;
    }
    const String path = LocateHelpFile(file);
    if (path.empty()) {
        Report("Не найден файл справки " + file + ".");
        return;
    }
    QFile in(ToQString(path));
    if (!in.open(QIODevice::ReadOnly)) {
        Report("Не удалось прочитать файл справки " + file + ".");
        return;
    }
    const QByteArray bytes = in.readAll();
    const std::optional<HelpTopic> topic =
        FindHelpTopic(String(bytes.constData(), size_t(bytes.size())), context);
    if (!topic) {
        Report("В файле справки " + file + " нет раздела " + std::to_string(context) + ".");
        return;
    }
    HelpViewer& shown = Viewer();
    shown.ShowTopic(*topic);
    shown.winId();  // the native window, so that it can be made the owner's
    if (QWindow* handle = shown.windowHandle())
        handle->setTransientParent(WindowOf(owner));
    shown.show();
    shown.raise();
    shown.activateWindow();
}
