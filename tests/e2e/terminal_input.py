#!/usr/bin/env python3
"""Runs `PROGRAM SECRETS` on a pseudo-terminal, as someone typing at it.

terminal_input.py PROGRAM ANSWER...
Each ANSWER is typed, followed by Enter, once the next prompt (a text ending
in ": ") has shown. Everything the terminal showed is written to standard
output; the exit status is the program's.
"""
import os
import pty
import select
import sys
import time


def main():
    program, answers = sys.argv[1], sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(program, [program, "SECRETS"])
    shown = b""
    deadline = time.time() + 120

    def read_some():
        nonlocal shown
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            return True
        try:
            data = os.read(fd, 4096)
        except OSError:
            return False
        shown += data
        return bool(data)

    for number, answer in enumerate(answers, start=1):
        while shown.count(b": ") < number and time.time() < deadline:
            if not read_some():
                break
        os.write(fd, answer.encode() + b"\n")
    while time.time() < deadline and read_some():
        pass
    _, status = os.waitpid(pid, 0)
    sys.stdout.buffer.write(shown)
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 255)


if __name__ == "__main__":
    main()
