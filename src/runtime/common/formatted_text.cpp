// snprintf and vsnprintf for programs without a C library: the conversions the viewer's
// messages use (%d %i %u %x %s %c %%, with the l, ll and z length modifiers), no widths,
// no precision. The answer is the length the whole text would have, as the C library's.
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

namespace {

// Collects text in a bounded buffer while counting all of it. length_ runs on past the capacity,
// which is how the full length can be returned for text that was cut.
class Output {
  public:
    Output(char* into, size_t capacity) : into_(into), capacity_(capacity) {}

    void put(char c) {
        // The last byte is kept for the terminator. With capacity 4, "hello" stores "hel", counts
        // 5, and finish() puts the terminator at index 3. Capacity 0 stores nothing.
        if (length_ + 1 < capacity_) {
            into_[length_] = c;
        }
        ++length_;
    }

    void putNumber(unsigned long long value, unsigned base) {
        // The largest 64-bit value has 20 decimal digits. They come out lowest first and are put
        // in reverse.
        char digits[24];
        int count = 0;
        // The test comes last so that 0 still gives one digit.
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        while (count > 0) {
            put(digits[--count]);
        }
    }

    int finish() {
        if (capacity_ > 0) {
            into_[length_ < capacity_ ? length_ : capacity_ - 1] = '\0';
        }
        return static_cast<int>(length_);
    }

  private:
    char* into_;
    size_t capacity_;
    size_t length_ = 0;
};

enum class Width { Int, Long, LongLong, Size };

// The list is passed by reference, so that each argument taken here is also passed over for the
// caller. The type read must match the width, or the following arguments would be misread.
long long signedArgument(va_list& rest, Width width) {
    switch (width) {
        case Width::Long:
            return va_arg(rest, long);
        case Width::LongLong:
            return va_arg(rest, long long);
        case Width::Size:
            return static_cast<long long>(va_arg(rest, size_t));
        case Width::Int:
            break;
    }
    // Also the type of a char or short argument, which is promoted to int in a variable argument
    // list.
    return va_arg(rest, int);
}

unsigned long long unsignedArgument(va_list& rest, Width width) {
    switch (width) {
        case Width::Long:
            return va_arg(rest, unsigned long);
        case Width::LongLong:
            return va_arg(rest, unsigned long long);
        case Width::Size:
            return va_arg(rest, size_t);
        case Width::Int:
            break;
    }
    return va_arg(rest, unsigned);
}

}  // namespace

extern "C" {

int vsnprintf(char* __restrict into, size_t capacity, const char* __restrict format,
              va_list arguments) noexcept {
    Output out(into, capacity);
    // Where va_list is an array type, as on x86-64, the parameter has become a pointer and would
    // not bind to the helpers' va_list&; this copy does.
    va_list rest;
    va_copy(rest, arguments);
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        Width width = Width::Int;
        for (++f; *f == 'l' || *f == 'z'; ++f) {
            // The first l gives Long and a second one LongLong, so "%lld" reads a long long.
            width = *f == 'z' ? Width::Size : width == Width::Long ? Width::LongLong : Width::Long;
        }
        switch (*f) {
            case 'd':
            case 'i': {
                const long long value = signedArgument(rest, width);
                if (value < 0) {
                    out.put('-');
                }
                // Negated as unsigned, because the smallest long long has no positive counterpart
                // and negating it directly would overflow.
                out.putNumber(value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                        : static_cast<unsigned long long>(value),
                              10);
                break;
            }
            case 'u':
                out.putNumber(unsignedArgument(rest, width), 10);
                break;
            case 'x':
                out.putNumber(unsignedArgument(rest, width), 16);
                break;
            case 'c':
                out.put(static_cast<char>(va_arg(rest, int)));
                break;
            case 's':
                // A null string prints as nothing.
                for (const char* s = va_arg(rest, const char*); s != nullptr && *s != '\0'; ++s) {
                    out.put(*s);
                }
                break;
            case '%':
                out.put('%');
                break;
            case '\0':
                // Steps back so that the loop's ++f lands on the terminator again and ends there,
                // not beyond it.
                --f;  // a lone % at the end
                break;
            default:
                // An unknown conversion is copied out and takes no argument.
                out.put('%');
                out.put(*f);
                break;
        }
    }
    va_end(rest);
    return out.finish();
}

// Shares the return value of vsnprintf: a result of `capacity` or more means the text was cut.
int snprintf(char* __restrict into, size_t capacity, const char* __restrict format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(into, capacity, format, arguments);
    va_end(arguments);
    return length;
}

}  // extern "C"
