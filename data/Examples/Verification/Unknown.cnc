; a word the interpreter does not know
G00 X0 Y0 Z5
F500
G01 X5 Y5
Q17 X1
G01 X10 Y5
M30
