/*
 * Gives names to the one-byte codes used in the payloads of the controller link. The first byte of
 * a payload decides its kind, and IsImmediateCode makes that split by value alone. Below the
 * split, CNC_SEQ opens a block, and the sub-command codes appear only inside it, each followed by
 * its own length and data as TCmdGenerator writes them. The values are a contract with the board,
 * so changing one here alone breaks the link.
 */
#pragma once

#include <cstdint>

// Command codes of the controller link. A payload whose code is 0x80 or above
// is an immediate command the board acts on at once; a lower code is a
// sequence block whose sub-commands join the board's program buffer. The
// names are the board's own, so both ends read alike.
namespace nelvo::machine::protocol {

using TCode = std::uint8_t;

// This is 128, the lowest value with the top bit set. The immediate codes named below run from 170
// to 254.
inline constexpr TCode kFirstImmediateCode = 0x80;

// Meant for the first byte of a payload: CNC_SEQ (111) gives false, CNC_GETVER (227) gives true.
// Sub-commands also lie below the limit, so the test cannot tell them from a block code.
inline constexpr bool IsImmediateCode(TCode code) {
  return code >= kFirstImmediateCode;
}

// Sequence block code: the only block code in use.
inline constexpr TCode CNC_SEQ = 111;

// Immediate commands.
inline constexpr TCode CNC_SET_G92OFSR = 170;
inline constexpr TCode CNC_GET_G92OFSR = 171;
inline constexpr TCode CNC_GET_DEVICE_INFO = 172;
// Some names exist twice, ending in R for the immediate command and in S for the sub-command. The
// two values are not interchangeable: CNC_M68R is 173, while CNC_M68S is 31.
inline constexpr TCode CNC_M68R = 173;
inline constexpr TCode CNC_M69R = 174;
inline constexpr TCode CNC_SET_DIGITAL_OUTR = 175;
inline constexpr TCode CNC_SET_JOG_MODE = 176;
inline constexpr TCode CNC_SET_JOG_VALUER = 177;
inline constexpr TCode CNC_JOGCLRR = 178;
inline constexpr TCode CNC_JOGCR = 179;
inline constexpr TCode CNC_SET_LIMIT_SWITCH_CONFIGR = 180;
inline constexpr TCode CNC_SET_FEEDRATE_CONFIGR = 181;
inline constexpr TCode CNC_SETACCELLERATION = 182;
inline constexpr TCode CNC_SETWW = 183;
inline constexpr TCode CNC_LOCK_WHEELR = 184;
inline constexpr TCode CNC_SET_AXISR = 185;
inline constexpr TCode CNC_JOGR = 186;
inline constexpr TCode CNC_READ_FAST_CONTROLLLER_INFO = 187;
// The numbering has gaps, 188 being the first, so a code cannot be found by counting from its
// neighbour.
inline constexpr TCode CNC_WRITE_EXTIO_CMD = 189;
inline constexpr TCode CNC_READ_EXTIO_CMD = 190;
inline constexpr TCode CNC_SET_DEVICE_INFO = 191;
inline constexpr TCode CNC_JUMP_FIRMWARE_UPDATE = 193;
inline constexpr TCode CNC_SET_MANUAL_FEED_CONFIG = 194;
inline constexpr TCode CNC_SET_FULL = 195;
inline constexpr TCode CNC_INITCMDCORR = 196;
inline constexpr TCode CNC_FLUSH_FILE_BUFFERR = 197;
inline constexpr TCode CNC_COMPILATION = 199;
inline constexpr TCode CNC_SETMAXSPEED = 200;
inline constexpr TCode CNC_SET_MOTOR_CONFIG = 202;
inline constexpr TCode CNC_SET_vParams = 203;
// From here to CNC_MANR, a code whose name has an S twin lies exactly 200 above it: CNC_STPR 204
// and CNC_STPS 4, CNC_M03R 209 and CNC_M03S 9.
inline constexpr TCode CNC_STPR = 204;
inline constexpr TCode CNC_F00R = 205;
inline constexpr TCode CNC_S00R = 207;
inline constexpr TCode CNC_M03R = 209;
inline constexpr TCode CNC_M04R = 210;
inline constexpr TCode CNC_M05R = 211;
inline constexpr TCode CNC_M08R = 212;
inline constexpr TCode CNC_M09R = 213;
inline constexpr TCode CNC_M30R = 214;
inline constexpr TCode CNC_COLDBOOTR = 215;
inline constexpr TCode CNC_TIMR = 216;
inline constexpr TCode CNC_PAUR = 217;
inline constexpr TCode CNC_KORR = 218;
inline constexpr TCode CNC_AUTR = 219;
inline constexpr TCode CNC_RUNR = 220;
inline constexpr TCode CNC_MANR = 221;
inline constexpr TCode CNC_APPTIMEOUTR = 222;
inline constexpr TCode CNC_WARMBOOTR = 223;
inline constexpr TCode CNC_PROCESSINGSTATE = 224;
inline constexpr TCode CNC_SIMULATIONR = 225;
inline constexpr TCode CNC_REALMODE = 226;
inline constexpr TCode CNC_GETVER = 227;
inline constexpr TCode CNC_FEEDBACKOFF = 228;
inline constexpr TCode CNC_FEEDBACKON = 229;
inline constexpr TCode CNC_STARTFILEPROCESSINGR = 230;
inline constexpr TCode CNC_LOADCNCFILER = 231;
inline constexpr TCode CNC_WRITECNCFILER = 232;
inline constexpr TCode CNC_APPENDCNCFILER = 233;
inline constexpr TCode CNC_PUTCNCFILER = 234;
inline constexpr TCode CNC_CLOSECNCFILER = 235;
inline constexpr TCode CNC_SETW = 236;
inline constexpr TCode CNC_SETACTW = 237;
inline constexpr TCode CNC_GETW = 239;
inline constexpr TCode CNC_GETSTEPS = 240;
inline constexpr TCode CNC_CLEARSTEPS = 241;
inline constexpr TCode CNC_SETM0 = 242;
inline constexpr TCode RS_RESET_PROGRAMFILER = 243;
inline constexpr TCode CNC_CONNECT = 244;
inline constexpr TCode CNC_DISCONNECT = 245;
// The distance of 200 does not hold here: CNC_M10S is 26, which makes it 220.
inline constexpr TCode CNC_M10R = 246;
inline constexpr TCode CNC_M11R = 247;
inline constexpr TCode CNC_GET_TOTAL_STATER = 248;
inline constexpr TCode CNC_DEBUGR = 250;
inline constexpr TCode RS_SET_FLAGSR = 251;
inline constexpr TCode CNC_SETMAXFEED = 252;
inline constexpr TCode CNC_ENABLE_STEPPERS = 253;
inline constexpr TCode CNC_SIMPLE_STEP = 254;
// Codes the board answers without a name of their own.
inline constexpr TCode kGetMachinePosition = 249;  // reply: four longs, steps
// This value fills the place between 191 and 193 in the list above, as 249 does between 248 and
// 250. Look here too before taking a number that seems free.
inline constexpr TCode kNoOperation = 192;         // plain acknowledgement

// Sub-commands of a sequence block.
inline constexpr TCode CNC_STPS = 4;
inline constexpr TCode CNC_F00S = 5;
inline constexpr TCode CNC_F02S = 6;
inline constexpr TCode CNC_S00S = 7;
inline constexpr TCode CNC_S02S = 8;
inline constexpr TCode CNC_M03S = 9;
inline constexpr TCode CNC_M04S = 10;
inline constexpr TCode CNC_M05S = 11;
inline constexpr TCode CNC_M08S = 12;
inline constexpr TCode CNC_M09S = 13;
inline constexpr TCode CNC_M30S = 14;
inline constexpr TCode CNC_RESS = 15;
inline constexpr TCode CNC_TIMS = 16;
inline constexpr TCode CNC_PAUS = 17;
inline constexpr TCode CNC_KORS = 18;
inline constexpr TCode CNC_AUTS = 19;
inline constexpr TCode CNC_RUNS = 20;
inline constexpr TCode CNC_MANS = 21;
// 22 has no name, and from here on the sub-commands no longer pair with immediate codes at a fixed
// distance.
inline constexpr TCode CNC_F01S = 23;
inline constexpr TCode CNC_GETR0S = 24;
inline constexpr TCode CNC_R00S = 25;
inline constexpr TCode CNC_M10S = 26;
inline constexpr TCode CNC_M11S = 27;
inline constexpr TCode CNC_SET_PROGRAM_NO = 28;
inline constexpr TCode CNC_M12S = 29;
inline constexpr TCode CNC_M53S = 30;
inline constexpr TCode CNC_M68S = 31;
inline constexpr TCode CNC_M69S = 32;
inline constexpr TCode CNC_SET_LIMIT_SWITCH_CONFIGS = 33;
inline constexpr TCode CNC_G54S = 34;
inline constexpr TCode CNC_G92S = 35;
inline constexpr TCode CNC_G92_1S = 36;
inline constexpr TCode CNC_G92_2S = 37;
inline constexpr TCode CNC_G04S = 38;
// Nested inside CNC_PROCESS_EXTIOS.
inline constexpr TCode CNC_INTERPOLATIONS = 100;
// Three-axis lines: 100 + 4 (x) + 2 (y) + 1 (z).
inline constexpr TCode CNC_G01_001 = 101;
// The codes between the two named ends are reached by the sum: x and z together give 100 + 4 + 1 =
// 105. At least one axis must be in it, since 100 itself is CNC_INTERPOLATIONS, and 108 is already
// CNC_G02S.
inline constexpr TCode CNC_G01_111 = 107;
inline constexpr TCode CNC_G02S = 108;
inline constexpr TCode CNC_G03S = 109;
inline constexpr TCode CNC_T0XS = 110;
// 111 is missing from this run because it is the block code CNC_SEQ.
inline constexpr TCode CNC_TOOL_CHANGES = 112;
inline constexpr TCode CNC_WAITS = 113;
// Serves as the outer code of a nested sub-command, with CNC_INTERPOLATIONS as the inner one; the
// nested Add forms take them as cmd and cmd2.
inline constexpr TCode CNC_PROCESS_EXTIOS = 114;
// 115, not 116: the board reads the wait for inputs at 115.
inline constexpr TCode CNC_WAIT_IOS = 115;
inline constexpr TCode CNC_SET_DIGITAL_OUTS = 118;
// Lines with a-axis motion: 119 + 1 (x) + 2 (y) + 4 (z), from 119 and not 117.
inline constexpr TCode CNC_G01_1000 = 119;
// All three linear axes together with a: 119 + 1 + 2 + 4. The weights of x and z are swapped
// against the three-axis lines, so x and z give 124 here but 105 there, and one mask cannot serve
// both.
inline constexpr TCode CNC_G01_1111 = 126;

}  // namespace nelvo::machine::protocol
