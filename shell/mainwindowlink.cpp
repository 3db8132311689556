/*
 * Keeps the single link and the single set of ports, each built on first use.
 */
#include "shell/mainwindowlink.h"

MainWindowLink& MainWindow() {
    static MainWindowLink link;
    return link;
}

#include "shell/hostports.h"

HostPorts& Ports() {
    static HostPorts ports;
    return ports;
}
