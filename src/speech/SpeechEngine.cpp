#include "SpeechEngine.h"
