#include "recognizer/json_forms.h"
