/*
 * Starts the program by handing control to `app::run`; `main` returns 0 once it returns.
 */
#include "app/run.h"

int main() { glidemark::app::run(); }
