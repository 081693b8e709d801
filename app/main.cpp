/*
 * wxIMPLEMENT_APP makes Application the program's wxWidgets application class and supplies the
 * entry point that creates it.
 */
#include "app/Application.h"

wxIMPLEMENT_APP(Application);
