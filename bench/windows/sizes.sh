#!/bin/sh
# sizes.sh OBJDUMP PROGRAM.exe...: each program's size on disk and the system DLLs it imports.
set -e
objdump=$1
shift
for program in "$@"; do
    bytes=$(stat -c %s "$program")
    dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ')
    printf '%-24s %9d bytes (%d KiB)  imports: %s\n' "$(basename "$program")" "$bytes" \
        $(((bytes + 1023) / 1024)) "$dlls"
done
