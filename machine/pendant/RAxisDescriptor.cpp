/*
 * Loads and stores the parameter dialog's values for four axes, one section per axis. Reals pairs
 * each real field with its key, and both directions loop over it, so a key cannot differ between
 * reading and writing. Values stay in the dialog's units; no scaling takes place here.
 */
#include "machine/pendant/RAxisDescriptor.h"

#include "machine/pendant/HandwheelSettings.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {
namespace {

constexpr double kRealDefault = 0.1;
constexpr double kResolutionDefault = 1;
constexpr int kJogDefault = 1;

std::string Section(size_t axis) {
  return "AxisParams" + std::to_string(axis);
}

std::string JogKey(size_t i) {
  return "Jog" + std::to_string(i);
}

// The reals of a descriptor by their keys, in file order.
template <typename Descriptor>
auto Reals(Descriptor& d) {
  // The pointer type follows the argument: pointers to const for a const descriptor when writing,
  // writable ones when reading. They point into d and must not outlive it. The keys "dvvUp" and
  // "dvvDown" differ from the field names, so renaming a field must leave them alone.
  return std::array<std::pair<const char*, decltype(&d.vI)>, 7>{{{"vI", &d.vI},
                                                                 {"vII", &d.vII},
                                                                 {"vIII", &d.vIII},
                                                                 {"aI", &d.aI},
                                                                 {"aII", &d.aII},
                                                                 {"dvvUp", &d.dvUpMax},
                                                                 {"dvvDown", &d.dvDownMax}}};
}

}  // namespace

int ReadWheelParamsFile(const std::string& dir, TRAxisDescriptors& params) {
  // Opened outside any try block, so an unreadable file raises to the caller before params is
  // touched.
  const platform::IniFile ini = OpenHandwheelIni(HandwheelIniFileName(dir));
  for (size_t n = 0; n < params.size(); ++n) {
    TRAxisDescriptor& d = params[n];
    const std::string section = Section(n);
    for (auto [key, value] : Reals(d)) {
      *value = ini.ReadFloat(section, key, kRealDefault);
    }
    // Read apart from the other reals because its default is 1, not 0.1.
    d.Resolution = ini.ReadFloat(section, "Resolution", kResolutionDefault);
    for (size_t i = 0; i < d.JoggMultiplyer.size(); ++i) {
      d.JoggMultiplyer[i] = ini.ReadInteger(section, JogKey(i), kJogDefault);
    }
  }
  return 0;
}

int WriteWheelParamsFile(const std::string& dir, const TRAxisDescriptors& params) {
  try {
    // Opening is inside the try block too, so a file that cannot be read also ends in -1. Only
    // EIniFileError is turned into a result; other exceptions pass through.
    platform::IniFile ini = OpenHandwheelIni(HandwheelIniFileName(dir));
    for (size_t n = 0; n < params.size(); ++n) {
      const TRAxisDescriptor& d = params[n];
      const std::string section = Section(n);
      for (auto [key, value] : Reals(d)) {
        ini.WriteFloat(section, key, *value);
      }
      ini.WriteFloat(section, "Resolution", d.Resolution);
      for (size_t i = 0; i < d.JoggMultiplyer.size(); ++i) {
        ini.WriteInteger(section, JogKey(i), d.JoggMultiplyer[i]);
      }
    }
    ini.UpdateFile();
  } catch (const platform::EIniFileError&) {
    return -1;
  }
  return 0;
}

}  // namespace nelvo::machine
