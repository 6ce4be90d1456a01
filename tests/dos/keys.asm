; Reads keys through the keyboard service (interrupt 16h function 00h) until Esc and writes
; what each gave, AX as two bytes (character code, then scan code), to KEYS.OUT; shows each
; as four hex digits and a blank while it runs, so a test can see it was read (.COM, nasm).
        org     100h

        mov     di, keys
next:   xor     ah, ah
        int     16h
        mov     [di], ax
        add     di, 2
        push    ax
        mov     cx, 4
digit:  rol     ax, 4                   ; the top digit first: scan code, then character
        push    ax
        and     al, 0Fh
        add     al, '0'
        cmp     al, '9'
        jbe     show
        add     al, 'A' - '9' - 1
show:   mov     dl, al
        mov     ah, 02h
        int     21h
        pop     ax
        loop    digit
        mov     dl, ' '
        mov     ah, 02h
        int     21h
        pop     ax
        cmp     ah, 01h                 ; Esc's scan code
        je      done
        cmp     di, keys + 2 * 200
        jb      next

done:   mov     ah, 3Ch                 ; create KEYS.OUT
        xor     cx, cx
        mov     dx, name
        int     21h
        jc      failed
        mov     bx, ax
        mov     ah, 40h
        mov     cx, di
        sub     cx, keys
        mov     dx, keys
        int     21h
        jc      failed
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h
failed: mov     ax, 4C01h
        int     21h

name    db      'KEYS.OUT', 0
keys:
