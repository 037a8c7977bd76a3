' Argument checks of the runtime library.
On Error Resume Next
x = InStrRev("abc", "b", Null)
Out.Echo "InStrRev", Err.Number              ' => InStrRev 94
Err.Clear
x = Mid("abc", 1, Null)
Out.Echo "Mid", Err.Number                   ' => Mid 94
Err.Clear
x = Replace(Null, "a", "b")
Out.Echo "Replace", Err.Number               ' => Replace 94
Err.Clear
x = Replace("abc", "a", Null)
Out.Echo "Replace with", Err.Number          ' => Replace with 94
Err.Clear
x = MonthName(Null)
Out.Echo "MonthName", Err.Number             ' => MonthName 94
Err.Clear
x = FormatNumber(Null)
Out.Echo "FormatNumber", Err.Number          ' => FormatNumber 94
Err.Clear
x = FormatCurrency(Null)
Out.Echo "FormatCurrency", Err.Number        ' => FormatCurrency 94
Err.Clear
x = FormatPercent(Null)
Out.Echo "FormatPercent", Err.Number         ' => FormatPercent 94
Err.Clear
x = FormatDateTime(Null)
Out.Echo "FormatDateTime", Err.Number        ' => FormatDateTime 94
Err.Clear
Dim grid(1, 1)
x = Join(grid)
Out.Echo "Join 2-D", Err.Number              ' => Join 2-D 5
Err.Clear
x = Join("abc")
Out.Echo "Join text", Err.Number             ' => Join text 13
Err.Clear
Call CInt(1)
Out.Echo "Call CInt", Err.Number             ' => Call CInt 458
Err.Clear
CStr 1
Out.Echo "CStr statement", Err.Number        ' => CStr statement 458
Err.Clear
x = Randomize(0)
Out.Echo "Randomize value", Err.Number       ' => Randomize value 5
Err.Clear
x = Split("a,b", ",", -1, 5)
Out.Echo "Split compare", Err.Number         ' => Split compare 5
Err.Clear
x = Split("a,b", ",", -1, 1)
Out.Echo "Split text", UBound(x), Err.Number ' => Split text 1 0
Out.Echo vbMsgBoxHelpButton, vbMsgBoxSetForeground, vbMsgBoxRight, vbMsgBoxRtlReading   ' => 16384 65536 524288 1048576
Set re = New RegExp
re.Pattern = "b"
Out.Echo re.Replace("abc", True), re.Replace("abc", False)   ' => a-1c a0c
