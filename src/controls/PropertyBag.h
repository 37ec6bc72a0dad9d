#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace wm {

// The saved properties of a control: only values that differ from their
// defaults are kept, so a control loaded from an empty bag has its defaults.
class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values) : values_(std::move(values)) {}

    void Write(const QString& name, const QVariant& value, const QVariant& defaultValue);
    QVariant Read(const QString& name, const QVariant& defaultValue) const;
    bool Contains(const QString& name) const { return values_.contains(name); }

    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

// Names of the properties set since the layout was last saved.
class ChangedProperties {
public:
    void Mark(const QString& name) { names_.insert(name); }
    bool Contains(const QString& name) const { return names_.contains(name); }
    void Clear() { names_.clear(); }
    bool IsEmpty() const { return names_.isEmpty(); }

private:
    QSet<QString> names_;
};

}  // namespace wm
