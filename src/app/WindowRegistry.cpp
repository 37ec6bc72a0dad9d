/*
 * Keeps each name's factory with a guarded pointer to the window it made. Window creates on the
 * first call and records the load order, which LoadedWindows and UnloadAll follow. A window
 * deleted elsewhere reads as unloaded, because its guarded pointer turns null.
 */
#include "app/WindowRegistry.h"

namespace wm {

void WindowRegistry::Register(const QString& name, Factory factory)
{
    // Registering a name again replaces its factory but keeps a window already made.
    entries_[name].factory = std::move(factory);
}

bool WindowRegistry::IsRegistered(const QString& name) const
{
    return entries_.count(name) > 0;
}

QWidget* WindowRegistry::Window(const QString& name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& entry = it->second;
    // A factory that returns nullptr leaves the entry unloaded, so the next call tries it again.
    if (!entry.window && entry.factory) {
        entry.window = entry.factory();
        if (entry.window) {
            // Removed first so that a name whose window was deleted and then made again appears
            // once, at the end.
            loadOrder_.removeAll(name);
            loadOrder_.append(name);
        }
    }
    return entry.window;
}

bool WindowRegistry::IsLoaded(const QString& name) const
{
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.window;
}

QList<QWidget*> WindowRegistry::LoadedWindows() const
{
    QList<QWidget*> out;
    for (const QString& name : loadOrder_) {
        auto it = entries_.find(name);
        if (it != entries_.end() && it->second.window)
            out.append(it->second.window);
    }
    return out;
}

void WindowRegistry::UnloadAll()
{
    const QList<QWidget*> windows = LoadedWindows();
    for (QWidget* window : windows) {
        // A window's deleteLater only runs from the event loop, so the guarded pointer turns null
        // here only if something deleted the window outright.
        QPointer<QWidget> guard(window);
        if (!guard)
            continue;  // unloaded by an earlier window's unload
        guard->hide();
        guard->deleteLater();
    }
    for (auto& [name, entry] : entries_)
        entry.window.clear();
    loadOrder_.clear();
}

}  // namespace wm
