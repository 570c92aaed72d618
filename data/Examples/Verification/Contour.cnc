; a contour with the tool left of the path
G00 X0 Y0 Z5
F400
G01 Z-2
G41
G01 X10 Y0
G01 X10 Y10
G02 X0 Y10 I-5 J0
G01 X0 Y0
G40
G00 Z5
M30
