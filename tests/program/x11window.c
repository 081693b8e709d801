/* Finds, resizes and closes top-level X windows the way a window manager
 * would, for the program tests (the test X server runs without one).
 *
 *   x11window find NAME        ids of the viewable top-level windows named NAME
 *   x11window popups           ids of the viewable top-level windows that
 *                              bypass a window manager, tool tips aside:
 *                              open menus and lists
 *   x11window close ID         asks the window to close (WM_DELETE_WINDOW)
 *   x11window resize ID W H    resizes the window
 */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Whether the window says it is a tool tip. */
static int isToolTip(Display* display, Window window)
{
    Atom type = None, actual;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 1, False,
                           XA_ATOM, &actual, &format, &count, &after, &data) == Success && data)
    {
        if (count == 1 && format == 32)
            type = *(Atom*)data;
        XFree(data);
    }
    return type != None && type == XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
}

/* Prints the viewable top-level windows named name, or, without a name,
 * those that bypass a window manager (override-redirect) and are no tool
 * tip; fails when there is none. */
static int findWindows(Display* display, const char* name)
{
    Window root = DefaultRootWindow(display), parent, *children = NULL;
    unsigned int count = 0;
    int found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 1;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        char* windowName = NULL;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (!name)
        {
            if (attributes.override_redirect && !isToolTip(display, children[i]))
            {
                printf("0x%lx\n", (unsigned long)children[i]);
                found = 1;
            }
            continue;
        }
        if (XFetchName(display, children[i], &windowName) && windowName)
        {
            if (strcmp(windowName, name) == 0)
            {
                printf("0x%lx\n", (unsigned long)children[i]);
                found = 1;
            }
            XFree(windowName);
        }
    }
    if (children)
        XFree(children);
    return found ? 0 : 1;
}

static int closeWindow(Display* display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &event) ? 0 : 1;
}

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    int result = 2;
    if (!display)
    {
        fprintf(stderr, "x11window: cannot open the display\n");
        return 2;
    }
    if (argc == 3 && strcmp(argv[1], "find") == 0)
        result = findWindows(display, argv[2]);
    else if (argc == 2 && strcmp(argv[1], "popups") == 0)
        result = findWindows(display, NULL);
    else if (argc == 3 && strcmp(argv[1], "close") == 0)
        result = closeWindow(display, strtoul(argv[2], NULL, 0));
    else if (argc == 5 && strcmp(argv[1], "resize") == 0)
        result = XResizeWindow(display, strtoul(argv[2], NULL, 0), atoi(argv[3]), atoi(argv[4])) ? 0 : 1;
    else
        fprintf(stderr, "usage: x11window find NAME | popups | close ID | resize ID W H\n");
    XSync(display, False);
    XCloseDisplay(display);
    return result;
}
