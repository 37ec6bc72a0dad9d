'''The desktop portal's global shortcuts, for tests (a dbusmock template)

  /usr/bin/python3 -m dbusmock --template tests/support/global_shortcuts_portal.py -l LOG
      [-p '{"answer": 1}']

CreateSession, ListShortcuts and BindShortcuts answer through Request objects
emitting Response, as the portal does, a moment after their reply. Shortcuts
bound stay bound for the mock's life (the portal keeps them for the program).
Parameters: "answer", BindShortcuts' response code (0 bound, 1 declined in
the dialog); "trigger", the keys the dialog confirms ("Ctrl+Alt+C").
The test presses a bound shortcut with the mock interface's
Activate(shortcut_id), which emits Activated on every session while the
shortcut is bound (the portal names no other).
'''

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.answer = int(parameters.get('answer', 0))
    mock.trigger = str(parameters.get('trigger', 'Ctrl+Alt+C'))
    mock.sessions = {}   # session path -> sender
    mock.bound = {}      # shortcut id -> description
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({'version': dbus.UInt32(1)}, signature='sv'))


def _escaped(sender):
    return sender[1:].replace('.', '_')


def _respond(mock, sender, options, response, results):
    token = str(options.get('handle_token', 'mock'))
    path = f'{MAIN_OBJ}/request/{_escaped(sender)}/{token}'

    def emit():
        mock.EmitSignalDetailed(REQUEST_IFACE, 'Response', 'ua{sv}',
                                [dbus.UInt32(response), dbus.Dictionary(results, signature='sv')],
                                {'path': dbus.ObjectPath(path)})
        return False

    GLib.timeout_add(50, emit)
    return dbus.ObjectPath(path)


def _shortcuts(mock, ids):
    return dbus.Array([dbus.Struct((i, dbus.Dictionary({'description': mock.bound[i],
                                                         'trigger_description': mock.trigger},
                                                        signature='sv')))
                       for i in ids], signature='(sa{sv})')


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender):
    session = f'{MAIN_OBJ}/session/{_escaped(sender)}/{options.get("session_handle_token", "s")}'
    self.sessions[session] = sender
    return _respond(self, sender, options, 0, {'session_handle': dbus.String(session)})


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def ListShortcuts(self, session, options, sender):
    return _respond(self, sender, options, 0, {'shortcuts': _shortcuts(self, list(self.bound))})


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
    if self.answer != 0:
        return _respond(self, sender, options, self.answer, {})
    for shortcut_id, properties in shortcuts:
        self.bound[str(shortcut_id)] = str(properties.get('description', ''))
    return _respond(self, sender, options, 0,
                    {'shortcuts': _shortcuts(self, [str(s[0]) for s in shortcuts])})


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def Activate(self, shortcut_id):
    if shortcut_id not in self.bound:
        return
    for session in self.sessions:
        self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}',
                        [dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')])
