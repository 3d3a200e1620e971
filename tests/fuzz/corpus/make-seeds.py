#!/usr/bin/env python3
# Writes the seed inputs of the record-file and wave-analysis fuzz targets
# (see the input layout at the top of each target). Run from this folder.
import math
import os
import struct

def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)

def record_file(lines, start="14:3:27.125;", end="\n"):
    return (start + end + end.join(lines) + end).encode()

def sea_lines(count, period=7.5):
    out = []
    for i in range(count):
        t = i * 0.5
        h = 1.2 * math.sin(2 * math.pi * t / period) + 0.3 * math.sin(2 * math.pi * t / 3.1)
        out.append("%g,%g,%g,%g;" % (round(h, 3), period, 271.35, round(225 + 40 * math.sin(t * 0.37), 2)))
    return out

R = "recordfile"
put(R, "as-written", b"\x00" + record_file(sea_lines(120)))
put(R, "crlf-small-pieces", b"\x07" + record_file(sea_lines(20), end="\r\n"))
put(R, "cr-only", b"\x03" + record_file(sea_lines(10), end="\r"))
put(R, "few-bad-lines", b"\x10" + record_file(sea_lines(8) + ["#garbled#", "", "a,b,c,d;"] + sea_lines(8)))
put(R, "nul-in-line", b"\x05" + b"9:5:7.0;\n1,2\x00,3,4;\n5,6,7,8;\n")
put(R, "over-long-line", b"\x40" + b"12:0:0.0;\n1,1,2,3;\n" + b"7" * 300 + b",1,2,3;\n9,10\n")
put(R, "header-only", b"\x00" + b"9:5:7.42;")
put(R, "no-header", b"\x02" + b"1,2,3,4;\n5,6,7,8;\n")
put(R, "odd-numbers", b"\x01" + b"0:0:0.0;\n1e-3,2E2,+5,-0.0;\n.5,5.,1e39,nan;\n 1 , 2 ,3 , 4 ;\n1/9,2,3,4*5\n")
put(R, "binary", b"\x00" + bytes((i * 73 + 5) & 0xff for i in range(600)))

A = "analysis"
def heights_mm(count, period=8.0, amp=1.5):
    return b"".join(struct.pack(">h", int(1000 * amp * math.sin(2 * math.pi * i * 0.5 / period)
                                        + 200 * math.sin(i * 0.9))) for i in range(count))
put(A, "millimetres-regular", b"\x02" + heights_mm(600))
put(A, "doubles-regular", b"\x00" + b"".join(struct.pack("<d", 1.1 * math.sin(i * 0.4)) for i in range(300)))
stamps = []
for i in range(300):
    t = i * 0.5 + (40.0 if i >= 150 else 0.0)  # a gap between two stretches
    stamps.append(struct.pack("<d", t) + struct.pack(">h", int(900 * math.sin(i * 0.45))))
put(A, "stamped-with-gap", b"\x03" + b"".join(stamps))
put(A, "flat", b"\x02" + b"\x00\x00" * 400)
put(A, "nan-and-huge", b"\x00" + struct.pack("<dddd", float("nan"), 1e308, -1e308, float("inf")) * 20)
