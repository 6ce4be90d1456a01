; The calibration screen the DOSBox harness learns glyphs and colours from (.COM, nasm).
; Rows 0-3 hold the 256 characters in order in grey on black (attribute 07h); row 5 holds
; sixteen blanks on backgrounds 0 to 15 and row 6 sixteen full blocks (DBh) in foregrounds
; 0 to 15, with blinking off so that bright backgrounds show as such. The cursor is hidden
; while the screen stands. A key ends the program, which leaves mode 3 with its usual cursor
; and blinking off, and the screen cleared.
        org     100h

%include "plain_screen.inc"
        xor     al, al
        mov     ah, 07h
        mov     cx, 256
glyphs: stosw
        inc     al
        loop    glyphs

        mov     di, 5 * 160
        mov     cx, 16
        mov     ax, 0020h
backs:  stosw
        add     ah, 10h
        loop    backs

        mov     di, 6 * 160
        mov     cx, 16
        mov     ax, 00DBh
fores:  stosw
        inc     ah
        loop    fores

        xor     ah, ah                  ; wait for a key
        int     16h

        mov     ax, 0003h               ; mode 3 as DOS set it up: cursor, blinking
        int     10h
        mov     ax, 4C00h
        int     21h
