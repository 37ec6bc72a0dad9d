#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class Hunspell;

namespace wm::site {

// One Hunspell dictionary (NAME.aff and NAME.dic): its stems and its
// spelling suggestions. The files are read on first use; calls are
// serialised, as a Hunspell object is not safe to share between threads.
class HunspellDictionary {
public:
    HunspellDictionary(QString affPath, QString dicPath);
    ~HunspellDictionary();

    // The dictionary for a language (three-letter code) found in `folders`
    // (Debian's /usr/share/hunspell by default), or nullptr.
    static std::unique_ptr<HunspellDictionary> ForLanguage(const QString& iso3, const QStringList& folders);
    static QStringList DefaultFolders();
    // How a word list in the character set `encoding` (an affix file's SET,
    // any case) is read: true for UTF-8, false for Latin-1, nothing for a
    // set this class leaves out rather than read wrongly.
    static std::optional<bool> ReadsAsUtf8(const QString& encoding);

    bool load();
    // Whether the files have been read and taken (this reads nothing).
    bool loaded() const { return loaded_; }
    // The word's stems as the dictionary's affix rules and morphology give
    // them ("kitaplar" -> "kitap"), without the word itself; empty for a word
    // the dictionary does not know.
    QStringList stems(const QString& word);
    // Whether the dictionary accepts the spelling.
    bool spell(const QString& word);
    // Up to `count` spellings the dictionary suggests, best first.
    QStringList suggest(const QString& word, int count);

    const QString& affPath() const { return affPath_; }
    const QString& dicPath() const { return dicPath_; }

private:
    std::string encode(const QString& text) const;
    // The word in the dictionary's encoding, once the dictionary is loaded
    // and the word is neither empty nor longer than Hunspell takes.
    std::optional<std::string> checkable(const QString& word);
    QString decode(const std::string& bytes) const;

    QString affPath_, dicPath_;
    std::once_flag once_;
    std::mutex use_;
    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
    std::atomic<bool> loaded_{false};
};

}  // namespace wm::site
