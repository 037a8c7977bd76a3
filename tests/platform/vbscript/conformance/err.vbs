' The Err object: Raise, number mapping, Source and clearing.
On Error Resume Next
Err.Raise 0
Out.Echo Err.Number                          ' => 5
Err.Clear
Err.Raise
Out.Echo Err.Number                          ' => 450
Err.Clear
Err.Raise &h10000&
Out.Echo Err.Number                          ' => 5
Err.Clear
Err.Raise &h8007000E&
Out.Echo Err.Number, Err.Description         ' => 7 Out of memory
Err.Clear
Err.Raise &h800A0009&
Out.Echo Err.Number                          ' => 9
Err.Clear
Err.Raise vbObjectError + 5, "Mine", "custom"
Out.Echo Err.Number, Err.Source, Err.Description   ' => -2147221499 Mine custom
Err.Clear
Err.Raise 1000
Out.Echo Err.Number, Err.Description         ' => 1000 Unknown runtime error
Err.Clear
x = 1 / 0
Out.Echo Err.Number, Err.Source              ' => 11 Microsoft VBScript runtime error
Err.Clear
Err.Raise -3000000000
Out.Echo Err.Number, Err.Description         ' => 6 Overflow
Err.Clear
' What a Raise leaves out comes from what Err holds.
Err.Raise 1, "src", "desc", "hf", 1
Err.Raise 5
Out.Echo Err.Number, Err.Source, Err.Description, Err.HelpFile, Err.HelpContext   ' => 5 src desc hf 1
Err.Clear
Err.Raise 1, "test"
Out.Echo Err.Description                     ' => Unknown runtime error
Err.Raise &h8007000E&
Out.Echo Err.Number, Err.Source, Err.Description   ' => 7 test Unknown runtime error
Err.Clear
Err.Raise 5
Out.Echo Err.Source, Err.Description         ' => Microsoft VBScript runtime error Invalid procedure call or argument
On Error GoTo 0
Out.Echo Err.Number, "[" & Err.Description & "]"   ' => 0 []
