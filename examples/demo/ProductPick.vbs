Sub Form_Find()
 ActiveForm.View.FindDlg
End Sub
