#!/usr/bin/env python3
"""Draws the panels' pictures: simple shapes, written as PNG strips.

Run from this folder; the PNGs are committed so the build needs no Python.
"""
import struct
import zlib


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, width, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r - width <= d <= r:
                    self.put(x, y, c)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (qx, qy) = pts
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
                d2 = (px - qx) * (by - qy) - (bx - qx) * (py - qy)
                d3 = (px - ax) * (qy - ay) - (qx - ax) * (py - ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.put(x, y, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.px[y][x])

    def save(self, name):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.px)
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(name, "wb") as f:
            f.write(png)


BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
RED = (220, 30, 30, 255)
GREEN = (30, 170, 40, 255)
BLUE = (40, 90, 220, 255)
YELLOW = (250, 210, 40, 255)
CYAN = (40, 190, 220, 255)
ORANGE = (240, 140, 30, 255)
S = 24


def strip(frames, size=S):
    c = Canvas(size * len(frames), size)
    for i, f in enumerate(frames):
        c.blit(f, i * size, 0)
    return c


def icon(draw, size=S):
    c = Canvas(size, size)
    draw(c)
    return c


def plug(c, col):  # connect
    c.rect(4, 9, 13, 15, col)
    c.rect(14, 10, 19, 11, col)
    c.rect(14, 13, 19, 14, col)
    c.rect(1, 11, 4, 13, col)


def spindle(c, col):
    c.ring(12, 12, 9, 3, col)
    c.disc(12, 12, 3, col)


def drop(c, col):
    c.triangle([(12, 3), (6, 14), (18, 14)], col)
    c.disc(12, 15, 6, col)


def lock(c, col, open_):
    c.ring(12, 9, 6, 2, col)
    c.rect(5, 11, 18, 20, col)
    if open_:
        c.rect(13, 5, 18, 11, (0, 0, 0, 0))


def play(c, col):
    c.triangle([(6, 4), (6, 20), (19, 12)], col)


def pause(c, col):
    c.rect(6, 5, 10, 19, col)
    c.rect(14, 5, 18, 19, col)


def stop(c, col):
    c.rect(6, 6, 18, 18, col)


def restart(c, col):
    c.ring(12, 12, 9, 3, col)
    c.triangle([(12, 0), (12, 8), (18, 4)], col)


def tool(c, col):
    c.rect(10, 2, 14, 16, col)
    c.triangle([(10, 16), (14, 16), (12, 22)], col)


def sim(c, col):
    c.frame(3, 5, 20, 18, col)
    c.triangle([(9, 8), (9, 16), (16, 12)], col)


mcd = [
    icon(lambda c: plug(c, GREY)),          # 0 connect, off
    icon(lambda c: plug(c, GREEN)),         # 1 connect, on
    icon(lambda c: play(c, GREEN)),         # 2 program start
    icon(lambda c: pause(c, ORANGE)),       # 3 pause
    icon(lambda c: lock(c, BLUE, False)),   # 4 chuck locked
    icon(lambda c: lock(c, ORANGE, True)),  # 5 chuck open
    icon(lambda c: stop(c, RED)),           # 6 program stop
    icon(lambda c: restart(c, BLUE)),       # 7 restart
    icon(lambda c: drop(c, CYAN)),          # 8 cooling on
    icon(lambda c: drop(c, GREY)),          # 9 cooling off
    icon(lambda c: tool(c, GREY)),          # 10 tool
    icon(lambda c: sim(c, BLUE)),           # 11 simulation
    icon(lambda c: spindle(c, RED)),        # 12 spindle running
    icon(lambda c: spindle(c, GREY)),       # 13 spindle stopped
]
strip(mcd).save("imlMCD.png")


def film(c, col):
    c.frame(2, 4, 21, 19, col)
    for x in range(4, 20, 4):
        c.rect(x, 6, x + 1, 7, col)
        c.rect(x, 16, x + 1, 17, col)


strip([icon(lambda c: film(c, GREY)), icon(lambda c: film(c, GREEN))]).save("ImageList2.png")


def offset(n):
    def draw(c):
        c.frame(2, 2, 21, 21, BLUE)
        # n + 1 dots in a 3 x 3 grid tell the nine work offsets apart
        for k in range(n + 1):
            c.disc(6 + (k % 3) * 6, 6 + (k // 3) * 6, 2, BLUE)
    return icon(draw)


strip([offset(n) for n in range(9)]).save("imlG54.png")


def jog(n):
    def draw(c):
        col = GREY if n == 4 else GREEN
        c.triangle([(3, 12), (9, 6), (9, 18)], col)
        c.triangle([(21, 12), (15, 6), (15, 18)], col)
        for k in range(min(n, 3) + 1 if n < 4 else 0):
            c.rect(11, 4 + k * 5, 13, 6 + k * 5, col)
    return icon(draw)


strip([jog(n) for n in range(5)]).save("ilJogMode.png")

# The breakpoint: a red disc on teal, the colour the listing masks out.
bp = Canvas(16, 16, (0, 128, 128, 255))
bp.disc(8, 8, 6, RED)
bp.ring(8, 8, 6, 1, (120, 0, 0, 255))
bp.save("ICO_BREAKPOINT.png")


def bulb(c):
    c.disc(16, 12, 9, YELLOW)
    c.rect(12, 20, 20, 27, GREY)
    c.rect(12, 22, 20, 22, BLACK)
    c.rect(12, 25, 20, 25, BLACK)


def clown(c):
    c.disc(16, 16, 13, WHITE)
    c.ring(16, 16, 13, 1, BLACK)
    c.disc(16, 17, 3, RED)
    c.disc(11, 11, 2, BLACK)
    c.disc(21, 11, 2, BLACK)
    c.rect(10, 23, 22, 24, RED)


def question(c):
    c.disc(16, 16, 14, BLUE)
    c.ring(16, 11, 6, 3, WHITE)
    c.rect(10, 11, 15, 17, BLUE)
    c.rect(15, 16, 18, 21, WHITE)
    c.disc(16.5, 25, 2, WHITE)


def arrow(c):
    c.triangle([(4, 16), (16, 4), (16, 28)], GREEN)
    c.rect(16, 11, 28, 21, GREEN)


def torch(c):
    c.triangle([(10, 12), (22, 12), (16, 30)], GREY)
    c.disc(16, 8, 6, ORANGE)
    c.disc(16, 9, 3, YELLOW)


for name, draw in [("TIPICON_BULB", bulb), ("TIPICON_CLOWN", clown),
                   ("TIPICON_QUESTION", question), ("TIPICON_ARROW", arrow),
                   ("TIPICON_TORCH", torch)]:
    icon(draw, 32).save(name + ".png")
