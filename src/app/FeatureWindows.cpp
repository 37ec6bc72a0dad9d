#include "app/FeatureWindows.h"

#include "app/Startup.h"
#include "app/WindowRegistry.h"
#include "windows/NewsReader.h"
#include "windows/Translator.h"
#include "windows/flashcards.h"
#include "windows/tts.h"
#include "windows/wordgame.h"
#include "windows/wordsoftheday.h"

namespace wm {

void RegisterFeatureWindows(WindowRegistry& windows, AppShell& /*shell*/, const SpeechEngineFactory& speechEngine)
{
    // Created once, then only shown and hidden.
    windows.Register(WindowName::tts, [speechEngine] { return new tts(speechEngine); });
    windows.Register(WindowName::Translator, [] { return new Translator; });
    windows.Register(WindowName::wordsoftheday, [] { return new wordsoftheday; });
    // Unloaded when closed: the registry loads them afresh the next time.
    windows.Register(WindowName::flashcards, [] { return new flashcards; });
    windows.Register(WindowName::NewsReader, [] { return new NewsReader; });
    windows.Register(WindowName::wordgame, [] { return new wordgame; });
}

}  // namespace wm
