#include "ui/WindowSystemOnly.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#ifdef VANTOREL_HAVE_GLIB
#include <glib.h>

#include <array>
#include <cstring>

namespace {

// Qt's own sources in the main context, by the names Qt gives them.
constexpr std::array<const char*, 4> kQtSources = {"[Qt] GPostEventSource", "[Qt] GTimerSource",
                                                    "[Qt] GIdleTimerSource", "[Qt] GSocketNotifierSource"};

// A source held: its own functions, and ours that tell the loop it is never
// ready. Qt's own prepare and check still run, for what they keep: the post
// source's prepare is what tells the window system's source that the X11
// reader has events waiting.
struct Held {
    GSource* Source = nullptr;
    const GSourceFuncs* Own = nullptr;
    GSourceFuncs Quiet{};
};
std::array<Held, kQtSources.size()> held;
bool holding = false;  // one hold at a time: a read's wait is never nested

const GSourceFuncs* OwnOf(GSource* source)
{
    for (const Held& h : held)
        if (h.Source == source)
            return h.Own;
    return nullptr;
}

gboolean QuietPrepare(GSource* source, gint* timeout)
{
    if (const GSourceFuncs* own = OwnOf(source); own && own->prepare) {
        gint ignored = -1;
        own->prepare(source, &ignored);
    }
    if (timeout)
        *timeout = -1;
    return FALSE;
}

gboolean QuietCheck(GSource* source)
{
    if (const GSourceFuncs* own = OwnOf(source); own && own->check)
        own->check(source);
    return FALSE;
}

// Qt attaches its sources to the main context as the application starts:
// their ids are among the first.
constexpr guint kIdsLookedAt = 512;

GSource* Find(GMainContext* context, const char* name)
{
    for (guint id = 1; id <= kIdsLookedAt; ++id) {
        GSource* source = g_main_context_find_source_by_id(context, id);
        const char* named = source ? g_source_get_name(source) : nullptr;
        if (named && std::strcmp(named, name) == 0)
            return source;
    }
    return nullptr;
}

} // namespace

WindowSystemOnly::WindowSystemOnly()
{
    QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!app || QThread::currentThread() != app->thread() || !dispatcher ||
        !dispatcher->inherits("QEventDispatcherGlib") || holding)
        return;
    holding = true;
    GMainContext* context = g_main_context_default();
    for (std::size_t i = 0; i < kQtSources.size(); ++i) {
        GSource* source = Find(context, kQtSources[i]);
        if (!source)
            continue;
        Held& h = held[i];
        h.Source = g_source_ref(source);
        h.Own = source->source_funcs;
        h.Quiet = *h.Own;
        h.Quiet.prepare = QuietPrepare;
        h.Quiet.check = QuietCheck;
        source->source_funcs = &h.Quiet;
        ++held_;
    }
    holding = held_ > 0;
}

WindowSystemOnly::~WindowSystemOnly()
{
    if (held_ == 0)
        return;
    holding = false;
    for (Held& h : held) {
        if (!h.Source)
            continue;
        h.Source->source_funcs = h.Own;
        g_source_unref(h.Source);
        h = Held{};
    }
    // What came meanwhile is handed out from the loop, as it would have been.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

#else

WindowSystemOnly::WindowSystemOnly() = default;
WindowSystemOnly::~WindowSystemOnly() = default;

#endif
