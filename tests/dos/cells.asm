; Fills the text screen with a pattern that holds every character in many attributes, for a
; test of the screen reader: cell i (0 to 1999, row by row) gets character i mod 256 and
; attribute (i * 37 + i / 256) mod 256, written to video memory with blinking off so that
; bit 7 is a bright background. Then waits for a key and ends (.COM, nasm).
        org     100h

%include "plain_screen.inc"
        xor     bx, bx                  ; i
cell:   mov     ax, bx
        mov     dx, 37
        mul     dx
        add     al, bh                  ; + i / 256
        mov     ah, al
        mov     al, bl
        stosw
        inc     bx
        cmp     bx, 2000
        jb      cell

        xor     ah, ah
        int     16h
        mov     ax, 4C00h
        int     21h
