#include "speech/SpeechEngine.h"
