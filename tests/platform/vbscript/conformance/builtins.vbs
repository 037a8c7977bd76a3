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
Out.Echo "FormatNumber", Err.Number          ' => FormatNumber 13
Err.Clear
x = FormatCurrency(Null)
Out.Echo "FormatCurrency", Err.Number        ' => FormatCurrency 13
Err.Clear
x = FormatPercent(Null)
Out.Echo "FormatPercent", Err.Number         ' => FormatPercent 13
Err.Clear
x = FormatDateTime(Null)
Out.Echo "FormatDateTime", Err.Number        ' => FormatDateTime 13
Err.Clear
Dim grid(1, 1)
x = Join(grid)
Out.Echo "Join 2-D", Err.Number              ' => Join 2-D 13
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
Out.Echo "Randomize value", Err.Number       ' => Randomize value 13
Err.Clear
x = FormatCurrency(1000, Null)
Out.Echo "FormatCurrency later", Err.Number  ' => FormatCurrency later 94
Err.Clear
x = InStrRev("abcd", Null, 2, 0)
Out.Echo "InStrRev find", Err.Number         ' => InStrRev find 94
Err.Clear
x = InStrRev(Null, "abcd", 2, 0)
Out.Echo "InStrRev in", Err.Number           ' => InStrRev in 94
Err.Clear
x = Mid("test", 0, Null)
Out.Echo "Mid 0", Err.Number                 ' => Mid 0 94
Err.Clear
x = Mid("test", -1, Null)
Out.Echo "Mid -1", Err.Number                ' => Mid -1 94
Err.Clear
x = Mid("test", "a", Null)
Out.Echo "Mid a", Err.Number                 ' => Mid a 94
Err.Clear
x = Join(Array(1, Null))
Out.Echo "Join Null", Err.Number             ' => Join Null 13
Err.Clear
Call CByte("")
Out.Echo "Call CByte", Err.Number            ' => Call CByte 13
Err.Clear
Call CInt(32767.5)
Out.Echo "Call CInt big", Err.Number         ' => Call CInt big 6
Err.Clear
Call CDate(Null)
Out.Echo "Call CDate", Err.Number            ' => Call CDate 94
Err.Clear
CStr Null
Out.Echo "CStr Null", Err.Number             ' => CStr Null 94
Err.Clear
x = Len()
Out.Echo Err.Number, Err.Description         ' => 450 Wrong number of arguments or invalid property assignment
Err.Clear
x = LBound(grid, 1, 2)
Out.Echo Err.Number, Err.Description         ' => 450 Wrong number of arguments or invalid property assignment
Err.Clear
x = Split("a,b", ",", -1, 5)
Out.Echo "Split compare", Err.Number         ' => Split compare 5
Err.Clear
x = Split("a,b", ",", -1, 1)
Out.Echo "Split text", UBound(x), Err.Number ' => Split text 1 0
Out.Echo VarType(vbMsgBoxHelpButton)         ' => 3
Out.Echo vbMsgBoxHelpButton, vbMsgBoxSetForeground, vbMsgBoxRight, vbMsgBoxRtlReading   ' => 16384 65536 524288 1048576
Set re = New RegExp
re.Pattern = "b"
Out.Echo re.Replace("abc", True), re.Replace("abc", False)   ' => a-1c a0c
