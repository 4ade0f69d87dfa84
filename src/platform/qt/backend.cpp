// The Qt backend: the application object, its style and icon, and the event loop.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/icons.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

namespace {

// The application icon at every size of the icon theme that X takes, so that X, the task bar and
// the window switcher each take the one they show rather than scale a single one; compiled in as
// pixels (decoding PNGs took a tenth of the start). Null at a size not compiled in.
QImage CompiledInIcon(int size) {
    const auto bytes = IconResource(":/" + std::to_string(size) + ".argb");
    if (bytes.size() != std::size_t(size) * size * 4)
        return {};
    return QImage(bytes.data(), size, size, size * 4, QImage::Format_ARGB32);
}

// The icon as Qt keeps icons of pixmaps, one a size.
QIcon IconOfPixmaps() {
    QIcon icon;
    for (const int size : {QUORVEL_WINDOW_ICON_SIZES})
        if (const QImage image = CompiledInIcon(size); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// The application icon with no pixmap of its own kept: X takes each size once for each window,
// and a copy of every size lay in memory all the run. A size compiled in is made from its pixels
// when asked for; anything else (another size, a disabled look) is what the icon of pixmaps gives.
class CompiledInIconEngine : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (const QImage image = Exact(size, mode, state); !image.isNull())
            return ForX(image);
        return OfPixmaps().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (const QImage image = Exact(size, mode, state); !image.isNull())
            return ForX(image);
        return OfPixmaps().pixmap(size / scale, scale, mode, state);
    }
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        OfPixmaps().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (!Exact(size, mode, state).isNull())
            return size;
        return OfPixmaps().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int size : {QUORVEL_WINDOW_ICON_SIZES})
                sizes.append(QSize(size, size));
        return sizes;
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new CompiledInIconEngine(); }

  private:
    // Kept in X's own format: X takes the pixels of each size as they are, where a pixmap in
    // the screen's format would be premultiplied here and converted back for X (a tenth of the
    // window's showing, twice over, as Qt hands the icon to each new window twice). The pixels
    // compiled in have been through that round trip already, so X receives the same bytes.
    static QPixmap ForX(const QImage& image) {
        return QPixmap::fromImage(image, Qt::NoFormatConversion);
    }
    static QImage Exact(const QSize& size, QIcon::Mode mode, QIcon::State state) {
        if (mode != QIcon::Normal || state != QIcon::Off || size.width() != size.height())
            return {};
        return CompiledInIcon(size.width());
    }
    const QIcon& OfPixmaps() {
        if (ofPixmaps_.isNull())
            ofPixmaps_ = IconOfPixmaps();
        return ofPixmaps_;
    }
    QIcon ofPixmaps_;
};

// Whether less than 32 MB of address space is left under the limit the process runs with: then
// a failure on the way is the memory's. Allocates nothing and is safe in a signal handler.
bool AddressSpaceNearlyGone() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    char text[64] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    unsigned long long pages = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c)
        pages = pages * 10 + unsigned(*c - '0');
    const unsigned long long used =
        pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    return used + (32ull << 20) > limit.rlim_cur;
}

// A C library of the window system that gets no memory dereferences the null it got. Where the
// address space has run out, that is said in one line; any other crash stays a crash. The
// sanitizers report crashes themselves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
void OnCrash(int signal) {
    if (AddressSpaceNearlyGone())
        ExitOutOfMemory();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
#endif

void ReportCrashesOfMemory() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    struct sigaction action {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, nullptr);
    ::sigaction(SIGBUS, &action, nullptr);
#endif
}

// Qt gives up with an English message and a core dump when it finds no display to open; the
// user gets one line in Russian and a plain failure status instead.
// Its warnings on the way are held back until the start has succeeded.
QtMessageHandler qtHandler = nullptr;
bool starting = false;
std::vector<std::pair<QtMsgType, QString>> heldBack;

// Without XDG_RUNTIME_DIR Qt says so in English and makes a folder of its own, mode 0700, whose
// owner and mode it checks (and does without it where they are wrong): nothing for the user to do.
bool IsAboutRuntimeFolder(const QString& message) {
    return message.startsWith(QLatin1String("QStandardPaths: ")) &&
           (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
            message.contains(QLatin1String("runtime directory")));
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && IsAboutRuntimeFolder(message))
        return;
    // The display went away under the running program (its server ended, the session closed):
    // Qt would say so in English and leave through exit(), running destructors against a dead
    // connection.
    if (!starting && (message.startsWith(QLatin1String("The X11 connection broke")) ||
                      message.startsWith(QLatin1String("The Wayland connection broke")))) {
        std::fputs("quorvel: связь с экраном потеряна, программа завершена.\n", stderr);
        ::_exit(1);
    }
    // A thread Qt cannot start it waits for all the same (its D-Bus thread, for one), and a
    // picture it cannot allocate would leave a window blank: both only when memory ran out.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error")) ||
        message.startsWith(QLatin1String("QImage: out of memory")))
        ExitOutOfMemory();
    if (starting && type == QtFatalMsg) {
        // A plugin or library that could not be mapped for want of address space.
        if (AddressSpaceNearlyGone())
            ExitOutOfMemory();
        std::fputs(
            "quorvel: не удалось открыть экран: нет доступного дисплея (DISPLAY или "
            "WAYLAND_DISPLAY).\n",
            stderr);
        ::_exit(1);
    }
    if (starting) {
        heldBack.emplace_back(type, message);
        return;
    }
    qtHandler(type, context, message);
}

// glibc raises its threshold for mapped blocks to the size of each large one freed; the megabytes
// a long pasted text takes (its layout above all) would then stay in the heap once the text is
// gone. A fixed threshold gives such blocks back to the system. Fixing it also fixes the trim
// threshold at 128 KB, which would shrink the heap and fault it back in on nearly every paint: the
// trim threshold is set apart, high enough for a paint's own scratch memory.
//
// One arena for every thread: glibc would reserve 64 MB of address space for each thread that
// allocates (Qt's X event reader, its D-Bus thread), which under an address-space limit is most
// of what the program may take, for a gain no thread of ours needs.
void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

// Qt's few threads (the X event reader, the D-Bus thread) take the stack size of the process's
// limit, 8 MB each as a rule, of which they use a few kilobytes: under an address-space limit that
// is memory the windows need.
void SmallThreadStacks() {
    // The sanitizer's instrumented frames are larger, and no limit runs with it anyway.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return;
    if (pthread_attr_setstacksize(&attr, 1024 * 1024) == 0)
        pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
#endif
}

// Where no session bus runs, libdbus would start one for Qt's accessibility bridge (dbus-launch),
// which outlives the program and leaves a file under ~/.dbus. With no bus there is no assistive
// technology to serve either, so the bridge is told there is none.
void StartNoSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    // The user's bus at its standard place is found without any launching.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat info {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Without any font every text of the native controls would be drawn as nothing. Qt lists its
// generic families even then; the face it would really use for ours has no name.
void RequireSomeFont() {
    QFont face(QStringLiteral("Liberation Sans"));
    // At the application's size, so that the face the check loads is the one the menu bar then
    // uses rather than one more of Qt's default 12 points.
    face.setPointSizeF(QApplication::font().pointSizeF());
    if (!QFontInfo(face).family().isEmpty()) {
        // The menu bars and Qt's own menus in the controls' face too, as on the page: one face
        // loaded at start instead of two.
        QApplication::setFont(face);
        return;
    }
    std::fputs(
        "quorvel: в системе не найдено ни одного шрифта; установите пакет fonts-liberation2.\n",
        stderr);
    ::_exit(1);
}

// Qt's own texts (the edit field's context menu, the scroll bars' menu) in Russian under any
// locale: the program is Russian throughout. Only the texts: numbers keep the user's locale.
void LoadQtTranslations(QApplication* app) {
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app->installTranslator(translator);
    else
        delete translator;
}

class QtBackend : public backend::Backend {
  public:
    explicit QtBackend(const char* programName) {
        GiveLargeBlocksBack();
        SmallThreadStacks();
        ReportCrashesOfMemory();
        // Only the program's name reaches Qt: no option of the command line is read.
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        static int argc = 1;
        qtHandler = qInstallMessageHandler(OnQtMessage);
        StartNoSessionBus();
        starting = true;
        QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
        auto* app = new QApplication(argc, argv);
        RequireSomeFont();  // before the warnings held back, which would only be about fonts
        starting = false;
        for (const auto& [type, message] : heldBack)
            qtHandler(type, QMessageLogContext(), message);
        heldBack.clear();
        // The style keeps a picture of each face it draws, by size and state, in the pixmap
        // cache; over a long run its default 10 MB fills with faces never shown again.
        QPixmapCache::setCacheLimit(2048);
        app->setQuitOnLastWindowClosed(false);
        LoadQtTranslations(app);
        // A Russian program: no locale mirrors its menus, boxes and viewer, even where Qt's Russian
        // translation (which says so too) is not installed.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QApplication::setStyle(CreateClassicStyle());
        app->setWindowIcon(QIcon(new CompiledInIconEngine()));
        InstallHelpKey();
        // A click into a control moves the focus there by the user's doing: the core hears of it.
        QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
            if (CoreMovesFocus() || !now)
                return;
            if (TControl* c = ControlOf(now); c && FormOf(now))
                input::Focused(*c);
        });
        InstallAccessibility();
        WatchUserLocale();
    }

    void SetTitle(const String& title) override {
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(ToQString(title));
    }
    TRect ScreenRect() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? ToTRect(screen->geometry()) : TRect{0, 0, 640, 480};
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
