' Runs before the query takes its placeholder: a from-price that is not a
' number counts as 0 (an empty one would compare as text and list nothing).
Function ProductFilter()
 Set v = ActiveForm.View
 If Not IsNumeric(v.Fields("fldMinPrice").value) Then v.Fields("fldMinPrice").value = 0
 ProductFilter = ""
 If v.Objs.Item("chkDiscontinued").value = 0 Then ProductFilter = " AND Discontinued = 0"
End Function
' Ticking or clearing the check box lists the products afresh.
Sub Form_ObjChange(Name, ID, Copy, Field)
 If Name <> "chkDiscontinued" Then Exit Sub
 Form_Show
 Sys.Status ActiveForm.View.RecordCount(0) & " products listed"
End Sub
