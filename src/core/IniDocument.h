#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace wm {

// One settings file held as its lines. Section and key names match without
// regard to letter case; lines that are neither a section nor a key (comments,
// junk, keys before the first section) are kept exactly as they were read.
class IniDocument {
public:
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The value of the first matching key in the first matching section.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Replaces the key's value, or adds the key (and its section) at the end
    // of its section (or of the file).
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        QByteArray raw;  // the line as read, without its line end
        QString name;    // section or key name, trimmed
        QString value;   // key value, trimmed
    };
    qsizetype findSection(QStringView section) const;
    static Line makeKeyLine(const QString& key, const QString& value);

    QList<Line> lines_;
    QByteArray eol_ = "\n";
    bool bom_ = false;
    bool finalEol_ = true;
};

}  // namespace wm
