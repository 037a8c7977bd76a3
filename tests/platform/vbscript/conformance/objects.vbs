' CreateObject and the built-in RegExp class, which New makes even where the
' script declares a class of that name.
Class RegExp
    Public Pattern
End Class
Set re = CreateObject("VBScript.RegExp")
Out.Echo TypeName(re)                        ' => IRegExp2
re.Pattern = "o+"
re.Global = True
Out.Echo re.Replace("foo boo", "0")          ' => f0 b0
Set own = New RegExp
Out.Echo TypeName(own)                       ' => IRegExp2
' Me outside a class compiles; its value is the host's object.
Set host = Me
Out.Echo IsObject(host)                      ' => True
Sub UsesMe()
    Out.Echo IsObject(Me)                    ' => True
End Sub
UsesMe
