#!/usr/bin/python3
"""A Secret Service that takes every call and never answers, as a keyring started
on a bus of its own does when it cannot ask for its password. Runs under the
system's Python (GObject introspection) on the bus given as the first argument,
until it is ended."""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def garder_sans_repondre(connexion, message, entrant):
    if entrant and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        return None  # taken off the connection: no reply, no error, ever
    return message


def main():
    bus = Gio.DBusConnection.new_for_address_sync(
        sys.argv[1], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    bus.add_filter(garder_sans_repondre)
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.secrets", Gio.BusNameOwnerFlags.NONE, None, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
