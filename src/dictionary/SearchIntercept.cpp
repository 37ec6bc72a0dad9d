/*
 * Turns a search submitted inside the pop-up dictionary's page into a look-up in the main window,
 * and saves and restores the page's dictionary-type radio. Reading the page is asynchronous, so
 * the intercept returns at once. The search box value and then the radio states arrive in nested
 * callbacks, and the inner one builds the address and saves the type.
 */
#include "dictionary/SearchIntercept.h"

#include "core/SettingsKeys.h"
#include "dictionary/DictionaryType.h"
#include "dictionary/LookupAddress.h"
#include "ui/WebView.h"

#include <QPointer>

namespace wm {

void ReadDictionaryType(WebView* view, std::function<void(QString)> done)
{
    view->ElementsChecked(DictionaryType::ElementIds(), [done = std::move(done)](const QList<std::optional<bool>>& states) {
        done(DictionaryType::FromCheckedStates(states));
    });
}

bool InterceptSearchSubmit(const QString& address, WebView* view, const SearchInterceptHost& host)
{
    if (!address.toLower().contains(QLatin1String("dictionary.aspx")))
        return false;
    // The view can be destroyed before the page answers; the callback then saves an empty type and
    // shows nothing.
    QPointer<WebView> guard(view);
    view->ElementValue(QStringLiteral("txtSearch"), [guard, host](const std::optional<QString>& value) {
        const QString text = value.value_or(QString());
        if (text.isEmpty() || !guard) {
            SettingsKeys::kDictionaryType.Set(QString());
            return;
        }
        ReadDictionaryType(guard, [host, text](const QString& type) {
            // An unset host function gives an empty code instead of a call through an empty
            // function.
            const QString source = host.sourceCode ? host.sourceCode() : QString();
            const QString target = host.targetCode ? host.targetCode() : QString();
            if (host.showResult)
                host.showResult(BuildLookupAddress(text, source, target));
            SettingsKeys::kDictionaryType.Set(DictionaryType::Plain(type));
        });
    });
    return true;
}

void RestoreDictionaryType(WebView* view)
{
    const QString type = SettingsKeys::kDictionaryType.Get();
    // With nothing saved, no radio is clicked and the page keeps its own default.
    if (type.isEmpty())
        return;
    view->ClickElement(type);
}

}  // namespace wm
