Function Main()
    Dim s, i, vowels, found, at, t
    s = "The quick brown fox jumps over the lazy dog. "
    Do While Len(s) < 1048576
        s = s & s
    Loop
    s = Left(s, 1048576)
    vowels = 0
    For i = 1 To Len(s) Step 3
        If Mid(s, i, 1) = "o" Then vowels = vowels + 1
    Next
    found = 0
    at = InStr(1, s, "fox")
    Do While at > 0
        found = found + 1
        at = InStr(at + 3, s, "fox")
    Loop
    t = Replace(s, "lazy", "sleepy")
    t = Replace(t, "o", "0")
    Main = vowels + found + Len(t)
End Function
Result = Main()
