#include "desktop/wayland.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QSize>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

namespace {

// libwayland-client's types as its ABI fixes them (wayland-util.h, unchanged since
// 1.0): the description of an interface, which drives how its requests are written on
// the wire, and one argument of a request.
struct WlInterface;
struct WlMessage {
    const char *name;
    const char *signature;
    const WlInterface **types;
};
struct WlInterface {
    const char *name;
    int version;
    int methodCount;
    const WlMessage *methods;
    int eventCount;
    const WlMessage *events;
};
union WlArgument {
    std::int32_t i;
    std::uint32_t u;
    std::int32_t f;
    const char *s;
    void *o;
    std::uint32_t n;
    void *a;
    std::int32_t h;
};
using Proxy = void;

// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): the library's argument union
WlArgument Uint(std::uint32_t value)
{
    WlArgument argument{};
    argument.u = value;
    return argument;
}
WlArgument Int(std::int32_t value)
{
    WlArgument argument{};
    argument.i = value;
    return argument;
}
WlArgument Text(const char *value)
{
    WlArgument argument{};
    argument.s = value;
    return argument;
}
WlArgument Object(void *value)
{
    WlArgument argument{};
    argument.o = value;
    return argument;
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)
const WlArgument kNewId{}; // filled in by the library with the object it makes

// The library's functions, from the copy that Qt's plugin loaded; null where none is.
struct Library {
    void (*marshal)(Proxy *, std::uint32_t, WlArgument *);
    Proxy *(*construct)(Proxy *, std::uint32_t, WlArgument *, const WlInterface *);
    Proxy *(*constructVersioned)(Proxy *, std::uint32_t, WlArgument *, const WlInterface *,
                                 std::uint32_t);
    int (*addListener)(Proxy *, void (**)(), void *);
    void (*destroy)(Proxy *);
    Proxy *(*createWrapper)(Proxy *);
    void (*destroyWrapper)(Proxy *);
    void (*setQueue)(Proxy *, void *);
    void *(*createQueue)(void *);
    void (*destroyQueue)(void *);
    int (*roundtripQueue)(void *, void *);
    const WlInterface *registry;
    const WlInterface *surface;
};

template <typename T>
void Resolve(void *library, const char *name, T &to)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's answer
    to = reinterpret_cast<T>(dlsym(library, name));
}

const Library *Wayland()
{
    static const Library *const library = []() -> const Library * {
        void *handle = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        static Library found{};
        Resolve(handle, "wl_proxy_marshal_array", found.marshal);
        Resolve(handle, "wl_proxy_marshal_array_constructor", found.construct);
        Resolve(handle, "wl_proxy_marshal_array_constructor_versioned", found.constructVersioned);
        Resolve(handle, "wl_proxy_add_listener", found.addListener);
        Resolve(handle, "wl_proxy_destroy", found.destroy);
        Resolve(handle, "wl_proxy_create_wrapper", found.createWrapper);
        Resolve(handle, "wl_proxy_wrapper_destroy", found.destroyWrapper);
        Resolve(handle, "wl_proxy_set_queue", found.setQueue);
        Resolve(handle, "wl_display_create_queue", found.createQueue);
        Resolve(handle, "wl_event_queue_destroy", found.destroyQueue);
        Resolve(handle, "wl_display_roundtrip_queue", found.roundtripQueue);
        found.registry = static_cast<const WlInterface *>(dlsym(handle, "wl_registry_interface"));
        found.surface = static_cast<const WlInterface *>(dlsym(handle, "wl_surface_interface"));
        const bool complete = found.marshal && found.construct && found.constructVersioned &&
                              found.addListener && found.destroy && found.createWrapper &&
                              found.destroyWrapper && found.setQueue && found.createQueue &&
                              found.destroyQueue && found.roundtripQueue && found.registry &&
                              found.surface;
        return complete ? &found : nullptr;
    }();
    return library;
}

void *Resource(const char *name, QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return nullptr;
    return window ? native->nativeResourceForWindow(name, window)
                  : native->nativeResourceForIntegration(name);
}

// KDE's Plasma shell (plasma-wayland-protocols, plasma-shell.xml): the one request of
// org_kde_plasma_shell, and org_kde_plasma_surface's requests up to set_skip_taskbar
// (since version 2), the last one used. Written out here rather than generated with
// wayland-scanner: two interfaces and two requests, and no build dependency on the
// scanner, the protocols package and libwayland's headers on every release.
constexpr std::uint32_t kPlasmaVersion = 2;
constexpr std::uint32_t kGetSurface = 0;
constexpr std::uint32_t kSetSkipTaskbar = 5;
std::array<const WlInterface *, 2> noTypes{};
const std::array<WlMessage, 6> plasmaSurfaceRequests{{
    {"destroy", "", noTypes.data()},
    {"set_output", "o", noTypes.data()},
    {"set_position", "ii", noTypes.data()},
    {"set_role", "u", noTypes.data()},
    {"set_panel_behavior", "u", noTypes.data()},
    {"set_skip_taskbar", "2u", noTypes.data()},
}};
const WlInterface plasmaSurface = {"org_kde_plasma_surface",
                                   kPlasmaVersion,
                                   static_cast<int>(plasmaSurfaceRequests.size()),
                                   plasmaSurfaceRequests.data(),
                                   0,
                                   nullptr};
std::array<const WlInterface *, 2> getSurfaceTypes{&plasmaSurface, nullptr};
const std::array<WlMessage, 1> plasmaShellRequests{{{"get_surface", "no", getSurfaceTypes.data()}}};
const WlInterface plasmaShell = {
    "org_kde_plasma_shell", kPlasmaVersion, 1, plasmaShellRequests.data(), 0, nullptr};

// The compositor's Plasma shell, bound once on a queue of the program's own (so that
// Qt's dispatching never meets the registry), or null where it offers none. Destroyed
// as the application quits, while Qt's connection is still open.
Proxy *PlasmaShell()
{
    static Proxy *shell = nullptr;
    static void *queue = nullptr;
    static bool asked = false;
    const Library *wayland = Wayland();
    if (asked || !wayland)
        return shell;
    asked = true;
    void *display = Resource("wl_display", nullptr);
    if (!display)
        return nullptr;
    getSurfaceTypes[1] = wayland->surface;
    queue = wayland->createQueue(display);
    Proxy *wrapper = wayland->createWrapper(display);
    wayland->setQueue(wrapper, queue);
    constexpr std::uint32_t kGetRegistry = 1;
    std::array<WlArgument, 1> newId{kNewId};
    Proxy *registry = wayland->construct(wrapper, kGetRegistry, newId.data(), wayland->registry);
    struct Found {
        Proxy *registry;
        Proxy **shell;
    } found{registry, &shell};
    using Global = void (*)(void *, Proxy *, std::uint32_t, const char *, std::uint32_t);
    using GlobalRemove = void (*)(void *, Proxy *, std::uint32_t);
    static const Global global = [](void *data, Proxy *, std::uint32_t name, const char *interface,
                                    std::uint32_t version) {
        auto &into = *static_cast<Found *>(data);
        if (std::strcmp(interface, plasmaShell.name) != 0 || version < kPlasmaVersion ||
            *into.shell)
            return;
        constexpr std::uint32_t kBind = 0;
        std::array<WlArgument, 4> bind{Uint(name), Text(plasmaShell.name), Uint(kPlasmaVersion),
                                       kNewId};
        *into.shell = Wayland()->constructVersioned(into.registry, kBind, bind.data(), &plasmaShell,
                                                    kPlasmaVersion);
    };
    static const GlobalRemove globalRemove = [](void *, Proxy *, std::uint32_t) {};
    // The registry's listener: global, then global_remove.
    static std::array<void (*)(), 2> listener{
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): C's listener table
        reinterpret_cast<void (*)()>(global),
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): C's listener table
        reinterpret_cast<void (*)()>(globalRemove)};
    if (registry && wayland->addListener(registry, listener.data(), &found) == 0)
        wayland->roundtripQueue(display, queue);
    if (registry)
        wayland->destroy(registry);
    wayland->destroyWrapper(wrapper);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (shell)
            Wayland()->destroy(shell);
        Wayland()->destroyQueue(queue);
        shell = nullptr;
    });
    return shell;
}

// The Plasma surface made for one surface of a window, kept while that surface lives;
// the next surface that Qt gives the window gets one of its own. The compositor
// destroys its side of it with the surface (plasma-shell.xml); the program forgets its
// side only, and never sends destroy, which the compositor could take for a request to
// an object it no longer has: Qt's plugin destroys a hidden window's surface without
// telling the window.
class PlasmaSurfaceRecord final : public QObject {
public:
    explicit PlasmaSurfaceRecord(QWindow &window) : QObject(&window)
    {
        window.installEventFilter(this);
    }
    PlasmaSurfaceRecord(const PlasmaSurfaceRecord &) = delete;
    PlasmaSurfaceRecord(PlasmaSurfaceRecord &&) = delete;
    PlasmaSurfaceRecord &operator=(const PlasmaSurfaceRecord &) = delete;
    PlasmaSurfaceRecord &operator=(PlasmaSurfaceRecord &&) = delete;
    ~PlasmaSurfaceRecord() override { Forget(); }

    void Make(Proxy *shell, void *surface)
    {
        if (surface == m_surface)
            return;
        Forget();
        const Library &wayland = *Wayland();
        std::array<WlArgument, 2> arguments{kNewId, Object(surface)};
        m_plasma = wayland.construct(shell, kGetSurface, arguments.data(), &plasmaSurface);
        if (!m_plasma)
            return;
        // Its events (for panels only) go where Qt's go, to no listener.
        wayland.setQueue(m_plasma, nullptr);
        m_surface = surface;
        std::array<WlArgument, 1> skip{Uint(1)};
        wayland.marshal(m_plasma, kSetSkipTaskbar, skip.data());
    }

    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            dynamic_cast<QPlatformSurfaceEvent &>(*event).surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            Forget();
        return false;
    }

private:
    void Forget()
    {
        if (m_plasma)
            Wayland()->destroy(m_plasma);
        m_plasma = nullptr;
        m_surface = nullptr;
    }

    Proxy *m_plasma = nullptr;
    void *m_surface = nullptr;
};

} // namespace

bool OnWayland()
{
    return QGuiApplication::platformName() == "wayland";
}

void WithdrawLargeStates(QWindow &window)
{
    const Library *wayland = OnWayland() ? Wayland() : nullptr;
    void *toplevel = wayland ? Resource("xdg_toplevel", &window) : nullptr;
    if (!toplevel)
        return;
    // xdg_toplevel's requests unset_maximized and unset_fullscreen, which take no
    // arguments (xdg-shell, stable since version 1).
    constexpr std::uint32_t kUnsetMaximized = 10;
    constexpr std::uint32_t kUnsetFullScreen = 12;
    wayland->marshal(toplevel, kUnsetMaximized, nullptr);
    wayland->marshal(toplevel, kUnsetFullScreen, nullptr);
}

void SkipTaskbarOnPlasma(QWindow &window)
{
    if (!OnWayland())
        return;
    Proxy *shell = PlasmaShell();
    void *surface = shell ? Resource("surface", &window) : nullptr;
    if (!surface)
        return;
    // Found by its type, which has no meta-object of its own for findChild to tell.
    PlasmaSurfaceRecord *record = nullptr;
    for (QObject *child : window.children()) {
        if (auto *found = dynamic_cast<PlasmaSurfaceRecord *>(child))
            record = found;
    }
    (record ? record : new PlasmaSurfaceRecord(window))->Make(shell, surface); // the window's
}

void MapAnew(QWindow &window)
{
    QPlatformWindow *platform = window.handle();
    if (!OnWayland() || !platform || !window.isVisible())
        return;
    // In no state, which the new toplevel takes from the window, and which lets the
    // widgets paint again (a window that Qt holds minimized is not painted).
    window.setWindowStates(Qt::WindowNoState);
    // Unmapped first by a null buffer and a commit, which has the compositor release the
    // last buffer at once. Qt destroys the old surface with that buffer still attached,
    // and weston 10 holds it for about a second after the surface is gone; Qt 6.4 paints
    // into five buffers at most, and once all five are held (four windows mapped anew
    // within that second) its next paint waits for one, dispatching what comes in the
    // meantime. A maximized configure that came then is acknowledged as the paint ends,
    // and the frame painted before it committed at once, at the window's own size,
    // before the program hears of the state: weston ends the program for it.
    if (const Library *wayland = Wayland()) {
        if (void *surface = Resource("surface", &window)) {
            // wl_surface's requests attach (a buffer, or none, and its offset) and commit.
            constexpr std::uint32_t kAttach = 1;
            constexpr std::uint32_t kCommit = 6;
            std::array<WlArgument, 3> none{Object(nullptr), Int(0), Int(0)};
            wayland->marshal(surface, kAttach, none.data());
            wayland->marshal(surface, kCommit, nullptr);
        }
    }
    platform->setVisible(false);
    // At its own size again: Qt 6.8 and 6.11 (not 6.4) give the window the size of the
    // maximized or full-screen configure they acknowledged, beyond the window's maximum,
    // and the new toplevel would be mapped and painted at that size (1000 x 668 on a
    // 1000 x 700 weston).
    const QSize own =
        window.size().boundedTo(window.maximumSize()).expandedTo(window.minimumSize());
    if (own != window.size())
        window.resize(own);
    platform->setVisible(true);
    SkipTaskbarOnPlasma(window);
    window.requestActivate();
    window.requestUpdate();
}
