#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

namespace wm {

// The long-lived windows of the main program by name ("tts", "Translator",
// "Form1", "lookup", "frmmain", "howtouse", ...). Each window is created once,
// on first use, by the factory its module registers; afterwards it is only
// shown and hidden until it is unloaded at shutdown.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    void Register(const QString& name, Factory factory);
    bool IsRegistered(const QString& name) const;

    // The window, created (loaded) hidden on first use; nullptr for a name
    // nobody registered.
    QWidget* Window(const QString& name);
    bool IsLoaded(const QString& name) const;

    // Loaded windows in the order they were loaded.
    QList<QWidget*> LoadedWindows() const;

    // Closes and deletes every loaded window, walking the list once.
    void UnloadAll();

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> window;
    };
    std::map<QString, Entry> entries_;
    QList<QString> loadOrder_;
};

}  // namespace wm
