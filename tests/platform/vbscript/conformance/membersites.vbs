' Member reads, stores and calls at one site on objects of changing
' classes: each site remembers a few classes, and objects of a class it has
' not met, of a class made again, or no objects at all take the general way.
Class Circle
    Public Size
    Public Function Area(): Area = 3 * Size * Size: End Function
    Public Function Name(): Name = "circle": End Function
End Class
Class Square
    Public Size
    Public Function Area(): Area = Size * Size: End Function
    Public Function Name(): Name = "square": End Function
End Class
Class Line
    Public Size
    Public Function Area(): Area = 0: End Function
    Public Function Name(): Name = "line": End Function
End Class
Class Dot
    Public Size
    Public Function Area(): Area = 1: End Function
    Public Function Name(): Name = "dot": End Function
End Class
Class Blob
    Public Function Area(): Area = -1: End Function
    Public Property Get Size(): Size = 99: End Property
    Public Property Let Size(v): End Property
    Public Function Name(): Name = "blob": End Function
End Class
Function Make(kind, size)
    Select Case kind
    Case 0: Set Make = New Circle
    Case 1: Set Make = New Square
    Case 2: Set Make = New Line
    Case 3: Set Make = New Dot
    Case Else: Set Make = New Blob
    End Select
    Make.Size = size
End Function
' Five classes at the same sites, in turn and more than once: a site keeps
' four, the fifth replaces one of them.
Function Describe(shape)
    Describe = shape.Name() & ":" & shape.Area() & ":" & shape.Size
End Function
Dim shapes(9), i, text
For i = 0 To 9
    Set shapes(i) = Make(i Mod 5, i)
Next
For k = 1 To 2
    text = ""
    For i = 0 To 9
        text = text & " " & Describe(shapes(i))
    Next
    Out.Echo Trim(text)   ' => circle:0:0 square:1:1 line:0:2 dot:1:3 blob:-1:99 circle:75:5 square:36:6 line:0:7 dot:1:8 blob:-1:99
Next
' => circle:0:0 square:1:1 line:0:2 dot:1:3 blob:-1:99 circle:75:5 square:36:6 line:0:7 dot:1:8 blob:-1:99
' Elements' members called and compared in place.
text = ""
For i = 0 To 9
    If Not shapes(i) Is Nothing Then text = text & shapes(i).Area() & ","
Next
Out.Echo text   ' => 0,1,0,1,-1,75,36,0,1,-1,
Set shapes(3) = Nothing
Out.Echo shapes(3) Is Nothing, shapes(4) Is shapes(4), shapes(4) Is shapes(9)   ' => True True False
' Set into an element: a value that is no object is error 424 and leaves the
' element; an index outside the array is error 9.
Sub SetElements()
    On Error Resume Next
    Dim a(2), j
    For j = 1 To 3
        Set a(1) = New Dot
        Set a(1) = 5
        Out.Echo Err.Number, TypeName(a(1))   ' => 424 Dot
        Err.Clear
        Set a(3) = New Dot
        Out.Echo Err.Number   ' => 9
        Err.Clear
    Next
End Sub
' => 424 Dot
' => 9
' => 424 Dot
' => 9
SetElements
' A class made again (a later text declares it anew): the sites that knew
' the old class meet objects of the new one, and the old objects still work.
Set oldCircle = shapes(0)
ExecuteGlobal "Class Circle" & vbLf & "Public Size, Extra" & vbLf & "Public Function Area(): Area = 1000 + Size: End Function" & vbLf & _
    "Public Function Name(): Name = ""new circle"": End Function" & vbLf & "End Class"
Set shapes(0) = Make(0, 4)
shapes(0).Extra = "x"
Out.Echo Describe(shapes(0)), Describe(oldCircle), shapes(0).Extra   ' => new circle:1004:4 circle:0:0 x
Out.Echo Describe(oldCircle), Describe(shapes(0))   ' => circle:0:0 new circle:1004:4
' A member the new class lacks: error 438 at the site that knew it.
Function TryMissing(o)
    On Error Resume Next
    TryMissing = o.Extra
    If Err.Number <> 0 Then TryMissing = Err.Number
End Function
Out.Echo TryMissing(shapes(0)), TryMissing(oldCircle), TryMissing(shapes(0))   ' => x 438 x
' Nothing and non-objects at a site that knows a class: errors 91 and 424.
Function Fails(o)
    On Error Resume Next
    Dim r
    r = o.Area()
    Fails = Err.Number
    Err.Clear
    o.Size = 1
    Fails = Fails & " " & Err.Number
End Function
Out.Echo Fails(shapes(1)), Fails(Nothing), Fails(5), Fails(shapes(2))   ' => 0 0 91 91 424 424 0 0
' Objects freed in a long chain and with Class_Terminate: in order, no
' recursion, fields that are texts and numbers left alone.
Class Link
    Public NextLink, Label, Count
    Private Sub Class_Terminate()
        If Label <> "" Then Out.Echo "end " & Label
    End Sub
End Class
Function Chain(n)
    Dim head, l, j
    Set head = Nothing
    For j = 1 To n
        Set l = New Link
        Set l.NextLink = head
        l.Count = j
        Set head = l
    Next
    Set Chain = head
End Function
Set c = Chain(100000)
Out.Echo c.Count, c.NextLink.Count   ' => 100000 99999
Set c = Nothing
Set a1 = New Link: a1.Label = "a"
Set b1 = New Link: b1.Label = "b"
Set b1.NextLink = a1
Set a1 = Nothing
Set b1 = Nothing
' => end b
' => end a
