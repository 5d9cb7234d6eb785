#!/usr/bin/python3
# A stand-in for a program that the donor register starts (an office program showing a copy,
# a client): it writes the descriptors it was started with, one a line as "NUMBER TARGET",
# into the file named by DESCRIPTORS_FILE, whole (a temporary file renamed into place), and
# ends.
import os
import sys

listed = sorted(int(name) for name in os.listdir("/proc/self/fd"))
lines = []
for fd in listed:
    try:
        lines.append(f"{fd} {os.readlink(f'/proc/self/fd/{fd}')}")
    except OSError:
        pass  # the listing's own descriptor, closed again by now
target = os.environ["DESCRIPTORS_FILE"]
with open(target + ".part", "w") as out:
    out.write("\n".join(lines) + "\n")
os.rename(target + ".part", target)
