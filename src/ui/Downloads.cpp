/*
 * Saves the downloads a web profile offers. downloadRequested runs when the engine asks and picks
 * the target at once, through an installed chooser or a Qt save dialog. Before accepting, it
 * points the engine at a hidden, randomly named part file in the same folder. When the download
 * finishes, finish either renames the part over the target or removes it and says why. A Saving
 * shared by both handlers marks that this has run. The last folder saved to is kept for the next
 * dialog.
 */
#include "ui/Downloads.h"

#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace wm {

namespace {

// An empty chooser means the Qt dialog is used.
SavePathChooser& installedChooser()
{
    static SavePathChooser chooser;
    return chooser;
}

QString& lastFolder()
{
    static QString folder;
    return folder;
}

// For a suggested .../report.pdf the filters are "PDF files (*.pdf)" and "All files (*)", and a
// typed name without a suffix gets .pdf. Returns an empty string when the dialog is cancelled.
QString dialogPath(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog asks before replacing a file, on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString suffix = QFileInfo(suggested).suffix();
    QStringList filters;
    if (!suffix.isEmpty()) {
        filters << QStringLiteral("%1 files (*.%2)").arg(suffix.toUpper(), suffix);
        dialog.setDefaultSuffix(suffix);
    }
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// The page's name for the file, as a plain file name.
QString fileNameOf(const QWebEngineDownloadRequest* download)
{
    // fileName() keeps only the last path component of the page's name.
    QString name = QFileInfo(download->suggestedFileName()).fileName().trimmed();
    if (name.isEmpty())
        name = QFileInfo(download->downloadFileName()).fileName().trimmed();
    // Drops leading dots so the file is not hidden: ".config" is saved as "config". When nothing
    // is left, the name is "download".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("download") : name;
}

// A name beside `target` that no file has: the engine writes there.
QString temporaryBeside(const QString& target)
{
    const QFileInfo info(target);
    for (;;) {
        // For report.pdf the name looks like .report.pdf.0a1b2c3d.part. It is hidden and sits in
        // the target's own folder, so std::rename can move it into place. exists() follows links,
        // so isSymLink() is also checked to pass over a dangling link.
        QString candidate = info.dir().filePath(QStringLiteral(".%1.%2.part")
                                                    .arg(info.fileName())
                                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

// One download after its file was chosen: where the engine writes it, and
// where it goes once whole.
struct Saving {
    QString target;
    QString temporary;
    // Set by the first finish, so later signals and the destroyed handler leave the files alone.
    bool done = false;
};

void removeTemporary(const Saving& saving)
{
    QFile::remove(saving.temporary);
}

void finish(QWebEngineDownloadRequest* download, Saving& saving, const QPointer<QWidget>& parent)
{
    if (saving.done)
        return;
    saving.done = true;
    // Read before the rename. It decides whether permissions are copied and whether the message
    // says the old file is unchanged.
    const bool existed = QFileInfo::exists(saving.target) || QFileInfo(saving.target).isSymLink();
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted: {
        // A new file gets the permissions files are made with; a replaced
        // one keeps its own.
        if (existed && QFileInfo(saving.target).isFile())
            QFile::setPermissions(saving.temporary, QFile::permissions(saving.target));
        // One step: the chosen name holds the old file or the new one, never
        // a part of either.
        const QByteArray from = QFile::encodeName(saving.temporary);
        const QByteArray to = QFile::encodeName(saving.target);
        // When the rename fails the target is untouched and the part file is removed. errno is
        // read right after the rename.
        if (std::rename(from.constData(), to.constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            removeTemporary(saving);
            ShowMessageBox(parent, QMessageBox::Warning, DownloadFailedText(saving.target, reason, existed));
            break;
        }
        lastFolder() = QFileInfo(saving.target).absolutePath();
        ShowNote(DownloadSavedText(saving.target));
        break;
    }
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        removeTemporary(saving);
        ShowMessageBox(parent, QMessageBox::Warning,
                       DownloadFailedText(saving.target, download->interruptReasonString(), existed));
        break;
    }
    // A finished download in any of these states has nothing to keep.
    case QWebEngineDownloadRequest::DownloadCancelled:
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        removeTemporary(saving);
        break;
    }
    download->deleteLater();
}

void downloadRequested(QWebEngineDownloadRequest* download)
{
    // A request that another handler has already accepted or cancelled is left alone.
    if (download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    QWidget* view = download->page() ? QWebEngineView::forPage(download->page()) : nullptr;
    // Held as a QPointer because the window may close while the dialog runs.
    QPointer<QWidget> parent = view ? view->window() : nullptr;
    const QString suggested = QDir(DownloadFolder()).filePath(fileNameOf(download));
    // The engine keeps the request only while this signal is handled: the
    // file is chosen here.
    QPointer<QWebEngineDownloadRequest> guard(download);
    const QString chosen = installedChooser() ? installedChooser()(parent, suggested) : dialogPath(parent, suggested);
    // The dialog runs a nested event loop, and the request may be destroyed during it.
    if (!guard)
        return;
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    auto saving = std::make_shared<Saving>();
    saving->target = QFileInfo(chosen).absoluteFilePath();
    saving->temporary = temporaryBeside(saving->target);
    download->setDownloadDirectory(QFileInfo(saving->temporary).absolutePath());
    download->setDownloadFileName(QFileInfo(saving->temporary).fileName());
    // With the download as context, the handler is disconnected when the download is destroyed;
    // the shared Saving outlives both handlers.
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download, [download, saving, parent] {
        if (download->isFinished())
            finish(download, *saving, parent);
    });
    // A download the program ends in the middle of leaves no part behind.
    QObject::connect(download, &QObject::destroyed, [saving] {
        if (!saving->done)
            removeTemporary(*saving);
    });
    // Accepted only after the folder and file name are set, so the engine writes to the part file.
    download->accept();
}

}  // namespace

SavePathChooser SetSavePathChooser(SavePathChooser chooser)
{
    SavePathChooser old = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return old;
}

QString DownloadFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        QString folder = QStandardPaths::writableLocation(location);
        // A location that resolves to the home folder is passed over, so Documents is tried before
        // falling back to home.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && QDir(folder) != QDir::home())
            return folder;
    }
    return QDir::homePath();
}

void SaveDownloadsOf(QWebEngineProfile* profile)
{
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, &downloadRequested);
}

QString DownloadSavedText(const QString& path)
{
    return QStringLiteral("Saved as %1").arg(QDir::toNativeSeparators(path));
}

QString DownloadFailedText(const QString& path, const QString& reason, bool keptOld)
{
    QString text = QStringLiteral("The file could not be saved: %1\n%2").arg(QDir::toNativeSeparators(path), reason);
    if (keptOld)
        text += QStringLiteral("\nThe file that was there is unchanged.");
    return text;
}

}  // namespace wm
