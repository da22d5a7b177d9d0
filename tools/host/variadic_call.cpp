/*
 * Makes variadic calls whose argument list is known only at run time. The public functions supply
 * the fixed arguments, and CallVariadic appends the message's own and makes the call through
 * libffi. Measuring and formatting share CallFormat, so both pass the same arguments.
 */
#include "host/variadic_call.h"

#include <cstdarg>
#include <vector>

#include "quorvin.h"

namespace quorvin::tool {
namespace {

// Has the signature of QuorvinFormat, so that one call interface serves
// both; only measures, through the library's bounded form.
int Measure(char *, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int length = QuorvinFormatV(nullptr, 0, english, args);
  va_end(args);
  return length;
}

template <class T> ffi_type *UnsignedType() { return sizeof(T) == 8 ? &ffi_type_uint64 : &ffi_type_uint32; }

// Calls `function`, whose fixed arguments are `types` and `values`, with
// the message's arguments after them.
int CallVariadic(void (*function)(), std::vector<ffi_type *> types, std::vector<void *> values,
                 const MessageArguments &args) {
  // Taken before the message's arguments are appended: libffi must know where the variadic part
  // starts.
  const auto fixed = static_cast<unsigned>(types.size());
  for (const ArgumentValue &a : args.values) {
    types.push_back(a.type);
    // libffi wants the address of each value; every union member starts at the union's own
    // address, so one expression serves all kinds.
    values.push_back(const_cast<void *>(static_cast<const void *>(&a.value)));
  }
  ffi_cif cif;
  if (ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, fixed, static_cast<unsigned>(types.size()), &ffi_type_sint,
                       types.data()) != FFI_OK) {
    return -1;
  }
  // libffi widens a small integer result to ffi_arg, so an int here would be too narrow; the cast
  // below brings back the int, -1 included.
  ffi_arg result = 0;
  ffi_call(&cif, function, &result, values.data());
  return static_cast<int>(result);
}

using FormatFunction = int (*)(char *, const char *, ...);

// `&out` and `&english` are the addresses of the pointers, not the pointers themselves, and stay
// valid through the call.
int CallFormat(FormatFunction function, char *out, const char *english, const MessageArguments &args) {
  return CallVariadic(reinterpret_cast<void (*)()>(function), {&ffi_type_pointer, &ffi_type_pointer},
                      {&out, &english}, args);
}

}  // namespace

int MeasureMessage(const char *english, const MessageArguments &args) {
  return CallFormat(&Measure, nullptr, english, args);
}

int FormatMessage(char *out, const char *english, const MessageArguments &args) {
  return CallFormat(&QuorvinFormat, out, english, args);
}

// The types and the values must both follow the order of QuorvinFormatPlural's fixed parameters,
// as the compiler cannot check them through the cast.
int FormatPluralMessage(char *out, std::size_t size, const char *english, const char *english_plural,
                        unsigned long n, const MessageArguments &args) {
  return CallVariadic(reinterpret_cast<void (*)()>(&QuorvinFormatPlural),
                      {&ffi_type_pointer, UnsignedType<std::size_t>(), &ffi_type_pointer, &ffi_type_pointer,
                       UnsignedType<unsigned long>()},
                      {&out, &size, &english, &english_plural, &n}, args);
}

}  // namespace quorvin::tool
