/*
 * Holds the process-wide link and ports objects, each built on first call.
 */
#include "app/state/mainwindowlink.h"

MainWindowLink& MainWindow() {
    static MainWindowLink link;
    return link;
}

#include "app/state/hostports.h"

HostPorts& Ports() {
    static HostPorts ports;
    return ports;
}
