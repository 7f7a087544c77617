#!/usr/bin/env python3
"""A local SMTP server for the alert tests, on 127.0.0.1.

smtp_server.py MODE PORT_FILE MAIL_FILE [PASSWORD]
  accept  takes the login "alert"/PASSWORD ("secret" unless given) and writes
          each message to MAIL_FILE
  refuse  refuses every login
  silent  accepts connections and never answers
The port it listens on is written to PORT_FILE once it is ready; it runs
until it is killed.
"""
import socket
import sys
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def announce(port_file, port):
    with open(port_file + ".tmp", "w") as out:
        out.write(str(port))
    import os
    os.replace(port_file + ".tmp", port_file)


def run_silent(port_file):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    announce(port_file, server.getsockname()[1])
    held = []
    while True:
        connection, _ = server.accept()
        held.append(connection)  # never greeted, never closed


def run_smtp(mode, port_file, mail_file, password):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    class Keep:
        async def handle_DATA(self, server, session, envelope):
            with open(mail_file, "ab") as out:
                out.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
                out.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
                out.write(envelope.original_content)
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = mode == "accept" and auth_data.login == b"alert" and auth_data.password == password
        return AuthResult(success=ok)

    port = free_port()
    controller = Controller(Keep(), hostname="127.0.0.1", port=port, authenticator=authenticator,
                            auth_require_tls=False, auth_required=True)
    controller.start()
    announce(port_file, port)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    mode, port_file, mail_file = sys.argv[1:4]
    password = (sys.argv[4] if len(sys.argv) > 4 else "secret").encode()
    if mode == "silent":
        run_silent(port_file)
    else:
        run_smtp(mode, port_file, mail_file, password)
